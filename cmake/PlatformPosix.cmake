# SPDX-License-Identifier: MIT
# Linux and other POSIX systems: hidapi's hidraw backend through pkg-config. Platform files live
# in posix/ folders beside the code that uses them.
set(OVRIN_PLATFORM posix)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
add_library(ovrin_hidapi INTERFACE)
target_link_libraries(ovrin_hidapi INTERFACE PkgConfig::HIDAPI)
