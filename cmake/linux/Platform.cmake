# SPDX-License-Identifier: MIT
# Linux: hidapi's hidraw backend through pkg-config, and xcb for the display check of the window.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
add_library(ovrin_hidapi INTERFACE)
target_link_libraries(ovrin_hidapi INTERFACE PkgConfig::HIDAPI)

add_library(ovrin_window_system INTERFACE)
if(OVRIN_BUILD_GUI)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  target_link_libraries(ovrin_window_system INTERFACE PkgConfig::XCB)
endif()
