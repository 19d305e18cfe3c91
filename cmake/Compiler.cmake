set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wimplicit-fallthrough -Werror
    -Wno-missing-field-initializers # Named-field arguments leave out what keeps its default.
    -ffp-contract=off               # Game formulas truncate, so arm64 and x86 must round alike.
    -pthread)
add_link_options(-fuse-ld=mold -pthread)

set(QEL_SANITIZE "" CACHE STRING "The argument of -fsanitize=, or empty")
if(QEL_SANITIZE)
    add_compile_options(-fsanitize=${QEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QEL_SANITIZE})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache. The cache keeps checking each header's times: a
    # header saved while a compile that read it still runs would otherwise be filed under its new text with the
    # object built from the old one, for every checkout that shares the cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

# qel_precompile(NAME <header>...) makes a precompiled header that targets share through REUSE_FROM.
function(qel_precompile name)
    list(TRANSFORM ARGN REPLACE "(.+)" "#include \\1\n" OUTPUT_VARIABLE includes)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_precompile_headers(${name} PRIVATE ${ARGN})

    # A precompiled header holds the path of its checkout. It stays out of the cache, which
    # knows it by a checksum of its text instead.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    string(JOIN "" text ${includes})
    file(CONFIGURE OUTPUT ${source}.h CONTENT "${text}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -x c++ -E -P ${source}.h
        OUTPUT_VARIABLE expanded COMMAND_ERROR_IS_FATAL ANY)
    string(SHA256 checksum "${expanded}")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum CONTENT "${checksum}")
endfunction()

set(common_headers
    <algorithm> <array> <atomic> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <ranges> <set> <span> <string> <string_view> <unordered_map> <unordered_set>
    <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
qel_precompile(pch ${common_headers})
qel_precompile(pch_tests ${common_headers} <gmock/gmock.h> <gtest/gtest.h>)
target_link_libraries(pch_tests PRIVATE PkgConfig::gmock)
