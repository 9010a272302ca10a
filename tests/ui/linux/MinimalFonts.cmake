# SPDX-License-Identifier: MIT
# The window tests of faces and wrapped heights once more with only the fonts the package depends
# on (fonts-liberation2 and fonts-noto-cjk), as on a minimal install, where fontconfig's default
# face is a monospaced one; and, where they are installed, with the URW faces beside them (what
# ghostscript brings), whose Nimbus Sans and Nimbus Mono become the defaults and round their ink
# up past their line spacing.
set(minimal_font_dirs /usr/share/fonts/truetype/liberation2 /usr/share/fonts/opentype/noto)
set(urw_font_dirs /usr/share/fonts/opentype/urw-base35 /usr/share/fonts/type1/urw-base35)

function(ovrin_fonts_test name)
  foreach(dir IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${dir})
      return()
    endif()
  endforeach()
  set(OVRIN_MINIMAL_FONT_DIRS "")
  foreach(dir IN LISTS ARGN)
    string(APPEND OVRIN_MINIMAL_FONT_DIRS "  <dir>${dir}</dir>\n")
  endforeach()
  set(conf ${CMAKE_CURRENT_BINARY_DIR}/${name}/fonts.conf)
  set(cache_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}/cache)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/minimal-fonts.conf.in ${conf} @ONLY)
  add_test(NAME ui.${name}
           COMMAND test_ui --gtest_filter=*WindowFontsTest*:*ApplicationFontIsTheWindowsFace:SwipeDialog*)
  set_tests_properties(ui.${name} PROPERTIES ENVIRONMENT "${OVRIN_TEST_ENV};FONTCONFIG_FILE=${conf}")
endfunction()

ovrin_fonts_test(minimal_fonts ${minimal_font_dirs})
ovrin_fonts_test(urw_fonts ${minimal_font_dirs} ${urw_font_dirs})
