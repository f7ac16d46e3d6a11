# WebAssembly with Debian's emscripten (which needs node-acorn, and NODE_PATH=/usr/share/nodejs
# for its compiler's node). The programs are .js files run by node, with the real file system
# (NODERAWFS), as tools/build-wasm builds them:
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake
#         -DZELK_GUI=OFF -DZELK_TABLES=OFF
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The system's errors are exceptions, which emscripten leaves uncaught unless told.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1")
# Emscripten 3.1.6's output fails under Node 20's fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# Boost (the software 80-bit type) and fmt (the CSV table's shortest numbers, where LLVM's
# library lacks them) are header-only: the build machine's, for the WebAssembly compiler, which
# must not see the rest of /usr/include.
set(ZELK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ZELK_HOST_HEADERS})
file(CREATE_LINK /usr/include/boost ${ZELK_HOST_HEADERS}/boost SYMBOLIC)
file(CREATE_LINK /usr/include/fmt ${ZELK_HOST_HEADERS}/fmt SYMBOLIC)
set(Boost_INCLUDE_DIR ${ZELK_HOST_HEADERS} CACHE PATH "Boost's headers")
