# SPDX-License-Identifier: MIT
# Windows: hidapi's Windows backend as a static library (scripts/test-windows builds it from
# Debian's hidapi source package), and the platform's HID library for the report lengths.
# Platform files live in windows/ folders beside the code that uses them.
set(OVRIN_PLATFORM windows)
find_package(hidapi 0.13 CONFIG REQUIRED)
add_library(ovrin_hidapi INTERFACE)
target_link_libraries(ovrin_hidapi INTERFACE hidapi::winapi hid)
