# SPDX-License-Identifier: MIT
# The version the package carries. A tree is a release when the "## [Unreleased]" section of its
# CHANGELOG.md holds no note (no "- " item); then the package is the project's version, 1.0.0.
# Otherwise it is the project's version with "+dev" after it, 1.0.0+dev: Debian sorts it after
# the release it builds on and before the next (1.0.0 < 1.0.0+dev < 1.0.1), and it says that the
# package is not a release. The rule reads only CHANGELOG.md, so it holds in a source tarball
# without git as well. Included by the build, or run alone:
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=1.0.0 -P version.cmake   prints the version
function(ovrin_package_version changelog version out)
  file(STRINGS ${changelog} lines ENCODING UTF-8)
  set(in_unreleased FALSE)
  set(unreleased_notes FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
      if(line MATCHES "^## \\[Unreleased\\]")
        set(in_unreleased TRUE)
      else()
        set(in_unreleased FALSE)
      endif()
    elseif(in_unreleased AND line MATCHES "^- ")
      set(unreleased_notes TRUE)
    endif()
  endforeach()
  if(unreleased_notes)
    set(${out} "${version}+dev" PARENT_SCOPE)
  else()
    set(${out} "${version}" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var CHANGELOG VERSION)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "version.cmake: ${var} is not set")
    endif()
  endforeach()
  ovrin_package_version(${CHANGELOG} ${VERSION} package_version)
  # To standard output, without message()'s "-- ".
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${package_version}")
endif()
