# Cross build for 64-bit Windows with mingw-w64 (Debian's g++-mingw-w64-x86-64-posix).
# Usage: cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake -DTRESMOLVADIN_GUI=OFF
# The tests then run under wine through CTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRESMOLVADIN_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model: GoogleTest does not build with the win32 one.
set(CMAKE_C_COMPILER ${TRESMOLVADIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRESMOLVADIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRESMOLVADIN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TRESMOLVADIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the programs need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Built programs run under wine when found (tests, test discovery).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TRESMOLVADIN_WINE NAMES wine wine64)
    if(TRESMOLVADIN_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TRESMOLVADIN_WINE})
    endif()
endif()
