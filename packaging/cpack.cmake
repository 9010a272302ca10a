# SPDX-License-Identifier: MIT
# `cpack` in the build directory makes ovrin-setup_<version>_<arch>.deb from the install tree:
# 1.0.0 for a release, 1.0.0+dev for a tree with unreleased notes (packaging/version.cmake).
# Library dependencies come from dpkg-shlibdeps (dpkg-dev), so they match what the programs link.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ovrin-setup)
set(CPACK_PACKAGE_VERSION ${OVRIN_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the lines of the long description under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Finds an Ovrin-series USB magnetic-stripe card reader, sets how it formats\n"
    "the data of a swiped card (start and end sentinel of each track, which tracks\n"
    "are sent, where a carriage return goes) and reads its firmware version, in\n"
    "Chinese or English. ovrin-setup is the desktop utility, ovrin-config its\n"
    "command-line twin, and both have a simulated reader. A udev rule gives the\n"
    "user at the seat access to the reader, so neither runs as root.")

if(NOT OVRIN_BUILD_GUI)
  # A build without the window packs the command-line tool alone, and says so.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Command-line tool to configure Ovrin USB card readers (no window)")
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
      "Finds an Ovrin-series USB magnetic-stripe card reader, sets how it formats\n"
      "the data of a swiped card and reads its firmware version, from the command\n"
      "line: ovrin-config, with a simulated reader. This build leaves out the\n"
      "desktop utility ovrin-setup and needs no Qt. A udev rule gives the user at\n"
      "the seat access to the reader, so the tool does not run as root.")
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OVRIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(OVRIN_BUILD_GUI)
  # The window opens in Chinese: without a CJK face its every caption shows as boxes, so a font
  # is a dependency, not a recommendation (containers install without recommends). Its layout is
  # measured in Liberation's metrics. CPack adds these to what dpkg-shlibdeps finds.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei | fonts-arphic-uming, fonts-liberation2")
  # Qt's own translations give standard buttons and context menus in the system's language.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
# Only an install script: a package with a postrm stays behind as "rc" after apt-get remove, and
# udev notices a removed rule by itself (access already given lasts until the reader is unplugged).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/deb/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
