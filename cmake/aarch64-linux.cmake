# Cross-compiles for 64-bit Arm Linux with the host's clang and Debian's arm64 libraries (multiarch), and runs
# the programs under qemu-user. scripts/arm64 installs what it needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)

set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
# The arm64 C library of the multiarch install serves as the programs' root; the cross toolchain's own copy
# (/usr/${triple}) hangs threads under qemu-user.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and their pkg-config files come from the arm64 multiarch folders only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
