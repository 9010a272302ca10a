# SPDX-License-Identifier: MIT
# The window tests of faces and wrapped heights once more with only the fonts the package depends
# on (fonts-liberation2 and fonts-noto-cjk), as on a minimal install, where fontconfig's default
# face is a monospaced one.
set(minimal_font_dirs /usr/share/fonts/truetype/liberation2 /usr/share/fonts/opentype/noto)
set(minimal_fonts_found TRUE)
foreach(dir IN LISTS minimal_font_dirs)
  if(NOT IS_DIRECTORY ${dir})
    set(minimal_fonts_found FALSE)
  endif()
endforeach()
if(minimal_fonts_found)
  set(OVRIN_MINIMAL_FONT_DIRS "")
  foreach(dir IN LISTS minimal_font_dirs)
    string(APPEND OVRIN_MINIMAL_FONT_DIRS "  <dir>${dir}</dir>\n")
  endforeach()
  set(conf ${CMAKE_CURRENT_BINARY_DIR}/minimal-fonts/fonts.conf)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/minimal-fonts.conf.in ${conf} @ONLY)
  add_test(NAME ui.minimal_fonts
           COMMAND test_ui --gtest_filter=*WindowFontsTest*:*ApplicationFontIsTheWindowsFace:SwipeDialog*)
  set_tests_properties(ui.minimal_fonts PROPERTIES ENVIRONMENT "${OVRIN_TEST_ENV};FONTCONFIG_FILE=${conf}")
endif()
