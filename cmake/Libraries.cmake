find_package(PkgConfig REQUIRED)

# Each becomes the target PkgConfig::<name>.
set(packages fmt zlib lzo2 libcrypto libssl libcurl libpng libjpeg libwebp gmock vorbisenc vorbis ogg assimp)
if(NOT QEL_WINDOWLESS)
    list(APPEND packages sdl2 glesv2 freetype2 fontconfig bullet openal vorbisfile benchmark)
endif()
foreach(name IN LISTS packages)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${name})
endforeach()

# Headers only.
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
