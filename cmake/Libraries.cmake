find_package(PkgConfig REQUIRED)

# Each becomes the target PkgConfig::<name>.
foreach(name IN ITEMS
        fmt zlib lzo2 libcrypto libssl libcurl libpng libjpeg libwebp
        sdl2 glesv2 freetype2 fontconfig bullet openal vorbisfile
        gmock benchmark vorbisenc vorbis ogg assimp)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${name})
endforeach()

# Headers only.
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
