# Sources are picked up per folder: adding a file needs no change to the build.
function(qel_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# qel_library(TARGET FOLDER [PUBLIC <target>...] [PRIVATE <target>...])
function(qel_library target folder)
    cmake_parse_arguments(arg "" "" "PUBLIC;PRIVATE" ${ARGN})
    qel_sources(sources ${folder})
    if(NOT sources)
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    target_precompile_headers(${target} REUSE_FROM pch)
endfunction()

# qel_layer(FOLDER [STANDS_ON <layer>...] [USES <library>...]) makes the target of one folder of src/.
# scripts/check-layers reads these calls.
function(qel_layer folder)
    cmake_parse_arguments(arg "" "" "STANDS_ON;USES" ${ARGN})
    string(REPLACE "/" "_" target ${folder})
    list(TRANSFORM arg_STANDS_ON REPLACE "/" "_")
    qel_library(${target} ${folder} PUBLIC ${arg_STANDS_ON} PRIVATE ${arg_USES})
endfunction()

# qel_tests(FOLDER <target>...) makes the test program <folder>_tests from one folder of tests/.
function(qel_tests folder)
    string(REPLACE "/" "_" name ${folder})
    qel_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_main)
    target_precompile_headers(${name}_tests REUSE_FROM pch_tests)
    gtest_discover_tests(${name}_tests
        TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# qel_test_timeout(TEST SECONDS) gives one test that qel_tests found a longer limit than the 300 s of the rest.
# Call it after that qel_tests: the tests are found when ctest runs, so the limit is set by a file read after them.
function(qel_test_timeout test seconds)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/timeout_${test}.cmake)
    file(WRITE ${file} "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${seconds})\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# qel_bench(FOLDER <target>...) makes the program <folder>_bench from one folder of bench/.
function(qel_bench folder)
    string(REPLACE "/" "_" name ${folder})
    qel_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_bench EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(${name}_bench PRIVATE ${ARGN} bench_main)
    target_precompile_headers(${name}_bench REUSE_FROM pch)
    add_dependencies(benchmarks ${name}_bench)
endfunction()

# qel_fuzz(FOLDER <target>...) makes the program fuzz_<Name> from each <Name>.cpp in one folder of fuzz/.
# The inputs kept in fuzz/cases/<Name>/ are replayed as a test.
function(qel_fuzz folder)
    qel_sources(sources ${folder})
    foreach(source IN LISTS sources)
        cmake_path(GET source STEM name)
        add_executable(fuzz_${name} ${source})
        target_link_libraries(fuzz_${name} PRIVATE ${ARGN} testbed_support)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_precompile_headers(fuzz_${name} REUSE_FROM pch)
        file(GLOB cases CONFIGURE_DEPENDS cases/${name}/*)
        if(cases)
            # Replaying the kept cases looks for crashes, not slowness: the first case that draws waits for the
            # software GL driver to compile its shaders, which takes over 30 s on a busy machine.
            add_test(NAME fuzz.${name} COMMAND fuzz_${name} -timeout=300 -malloc_limit_mb=512 ${cases})
        endif()
    endforeach()
endfunction()
