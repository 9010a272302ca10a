# SPDX-License-Identifier: MIT
# Windows: hidapi's Windows backend as a static library (scripts/test-windows builds it from
# Debian's hidapi source package), and the platform's HID library for the report lengths. The
# window system needs no library of its own. The programs carry resources (windres), and an
# install puts everything into one folder: the programs with Qt's DLLs beside them.
find_package(hidapi 0.13 CONFIG REQUIRED)
add_library(ovrin_hidapi INTERFACE)
target_link_libraries(ovrin_hidapi INTERFACE hidapi::winapi hid)

add_library(ovrin_window_system INTERFACE)

enable_language(RC)
set(CMAKE_INSTALL_BINDIR .)
