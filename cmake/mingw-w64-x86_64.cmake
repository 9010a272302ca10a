# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread works).
# OVRIN_CROSS_PREFIX names the folder that holds the cross-built hidapi, GoogleTest and the
# header-only libraries, OVRIN_QT_PREFIX the cross-built Qt (scripts/windows-qt); the programs
# and tests run under Wine through the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
foreach(prefix IN ITEMS "$ENV{OVRIN_QT_PREFIX}" "$ENV{OVRIN_CROSS_PREFIX}")
  if(prefix)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${prefix})
  endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW runtime linked into every program, DLL and plugin: nothing of it to ship beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# A cross-built Qt runs its build tools (moc, rcc, uic) from the host: Debian's own Qt of the
# same version, whose CMake packages live in the multiarch folder.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE multiarch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(multiarch)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${multiarch}/cmake)
  endif()
endif()

# The loader itself: the wine launcher script prints a hint about wine32 on every start.
find_program(OVRIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(OVRIN_WINE NAMES wine64 wine)
if(OVRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${OVRIN_WINE})
endif()
