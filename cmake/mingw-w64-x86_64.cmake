# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, the
# "posix" thread model (std::thread and std::mutex work; its runtime is
# linked statically together with everything else).
#
#   cmake -S . -B build/windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The tests of such a build run under Wine, through scripts/wine-run, in a
# Wine prefix of the build folder's own (see scripts/wine-session).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRESSLIN_MINGW_TRIPLE x86_64-w64-mingw32)
# The unsuffixed compiler names are alternatives that may point at the
# "win32" thread model, so name the posix ones.
set(CMAKE_C_COMPILER ${TRESSLIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRESSLIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRESSLIN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TRESSLIN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TRESSLIN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TRESSLIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs (and GoogleTest's discovery of their cases) run under Wine,
# always in the build folder's own prefix, never in ~/.wine.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _tresslin_source_dir)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${_tresslin_source_dir}/scripts/wine-run ${CMAKE_BINARY_DIR}/wine/prefix)
