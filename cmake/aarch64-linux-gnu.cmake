# Cross build for ARM64 Linux with Debian's cross compiler (crossbuild-essential-arm64) against
# the arm64 libraries of a multiarch system (dpkg --add-architecture arm64; tools/install-deps
# --arm64). Its programs run under qemu-user-static.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DZELK_GUI=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# The arm64 libraries' pkg-config files, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Where the host's libraries would come before the arm64 ones.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
# GCC fuses a * b + c into one rounding on ARM64 unless told not to, and the computation's
# double arithmetic (the envelope's search) would then differ from x86-64's.
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
