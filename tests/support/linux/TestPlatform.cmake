# SPDX-License-Identifier: MIT
# Linux: the suites run as they are built, fontconfig finds the installed faces and the program's
# own substitutions stand in for the templates' faces.

# Each case of a suite is a test of its own (GoogleTest's discovery, its arguments as they are).
macro(ovrin_add_suite)
  gtest_discover_tests(${ARGN})
endmacro()
