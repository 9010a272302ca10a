# SPDX-License-Identifier: MIT
# Web: emscripten builds the core and the page; the browser's WebHID stands where hidapi stands
# elsewhere, so there is no ovrin_hidapi, no window and no test suite of ours inside the wasm
# (the page's tests run in a browser, see tests/web).
set(OVRIN_BUILD_GUI OFF CACHE BOOL "Build the desktop utility (needs Qt 6)" FORCE)
set(OVRIN_BUILD_TESTS OFF CACHE BOOL "Build the test suites" FORCE)
set(OVRIN_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# The code page 936 table is made by a tool of ours on the build machine, from its iconv; the
# tool is built with the build machine's own compiler, not emscripten's.
find_program(OVRIN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
