# SPDX-License-Identifier: MIT
# Installs the build tree afresh under INSTALL_ROOT (DESTDIR) with the prefix /usr, as a package
# would. Whatever an earlier run left there goes first, so a file that is no longer installed
# cannot pass for one that is.
if(NOT BUILD_DIR OR NOT INSTALL_ROOT)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=... -DINSTALL_ROOT=... -P install_tree.cmake")
endif()
file(REMOVE_RECURSE ${INSTALL_ROOT})
set(ENV{DESTDIR} ${INSTALL_ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed (${result}): build every target first")
endif()
