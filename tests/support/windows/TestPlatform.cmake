# SPDX-License-Identifier: MIT
# Windows, the suites under Wine (CMAKE_CROSSCOMPILING_EMULATOR): Wine passes no QT_ variable to a
# program, so the widget suites pick their platform and fonts themselves (TestPlatform.cpp).

# A suite is one test: all its cases in one run of the program, whose output names each case that
# failed. Wine spends about half a second of processor time starting a program, the case itself
# mostly a few milliseconds: one start per case (some 840) was most of the suites' time under Wine.
# Takes gtest_discover_tests' arguments; TEST_PREFIX and PROPERTIES apply to the one test.
function(ovrin_add_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_VALUES" "TEST_PREFIX;DISCOVERY_TIMEOUT" "PROPERTIES")
  add_test(NAME ${arg_TEST_PREFIX}${target} COMMAND ${target})
  if(arg_PROPERTIES)
    set_tests_properties(${arg_TEST_PREFIX}${target} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()

if(NOT OVRIN_BUILD_GUI)
  return()
endif()
# The stand-ins for the templates' faces, which Wine does not have.
target_link_libraries(ovrin_qt_test_main PRIVATE ovrin_ui)

# Offscreen, Qt for Windows reads the fonts of one folder: the faces the suites lay out in, linked
# from Debian's packages (scripts/deps windows). Liberation Sans and the Noto CJK faces stand in for
# the templates' Windows faces; Tahoma, the face of Windows' own dialogs, and System, the intro's
# template face, are Wine's.
set(font_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${font_dir})
foreach(font IN ITEMS
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
    /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc
    /usr/share/wine/fonts/tahoma.ttf
    /usr/share/wine/fonts/tahomabd.ttf
    /usr/share/wine/fonts/system.ttf)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/deps windows installs it")
  endif()
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${font_dir}/${name} SYMBOLIC)
endforeach()
target_compile_definitions(ovrin_qt_test_main PRIVATE OVRIN_TEST_FONT_DIR="Z:${font_dir}")

# The suites find Qt's DLLs on the Windows PATH, which WINEPATH extends.
if(OVRIN_WINE)
  get_filename_component(qt_bin "${Qt6_DIR}/../../../bin" ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env "WINEPATH=Z:${qt_bin}" ${OVRIN_WINE})
endif()
