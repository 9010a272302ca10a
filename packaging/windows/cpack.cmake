# SPDX-License-Identifier: MIT
# `cpack` in the Windows build directory makes ovrin-setup-<version>-win64.zip and, with Debian's
# nsis installed, ovrin-setup-<version>-win64.exe, an installer with a Start-menu entry and an
# uninstaller. Both carry the programs in one folder: ovrin-config.exe, which needs nothing beside
# it, and ovrin-setup.exe with Qt's DLLs, its platform plugin and style, Qt's Chinese translations
# and qt.conf, which points Qt at that folder and nowhere else. Qt's licence texts and where its
# source comes from go in licenses/qt. Without the desktop utility: ovrin-config-<version>-win64.zip.
if(TARGET ovrin-setup)
  set(CPACK_PACKAGE_NAME ovrin-setup)
  find_program(OVRIN_MAKENSIS makensis)
  set(CPACK_GENERATOR ZIP)
  if(OVRIN_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
  endif()
else()
  set(CPACK_PACKAGE_NAME ovrin-config)
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_PACKAGE_VENDOR "Ovrin Setup")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

if(TARGET ovrin-setup)
  install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\n")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION .)
  # Qt's own Chinese texts (standard buttons, edit menus), Debian's, which scripts/windows-qt puts
  # in the prefix, and the licence texts and the source's name it leaves there.
  get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
  install(FILES ${qt_prefix}/translations/qtbase_zh_CN.qm DESTINATION translations)
  install(DIRECTORY ${qt_prefix}/share/licenses/qtbase/ DESTINATION licenses/qt)

  set(CPACK_PACKAGE_INSTALL_DIRECTORY "Ovrin Setup")
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Ovrin Setup")
  set(CPACK_NSIS_PACKAGE_NAME "Ovrin Setup")
  set(CPACK_NSIS_DISPLAY_NAME "Ovrin Setup")
  set(CPACK_PACKAGE_EXECUTABLES ovrin-setup "Ovrin Setup")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME ovrin-setup.exe)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/icons/128.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/icons/128.ico)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The installer keeps its folder under Software\<vendor>\<key>; CPack's uninstaller removes the
  # key and would leave the vendor's, empty.
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  # A 64-bit installer for 64-bit programs: it installs into the 64-bit Program Files and registry,
  # and runs where Windows (or Wine) runs no 32-bit programs.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
endif()
include(CPack)
