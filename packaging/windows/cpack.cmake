# SPDX-License-Identifier: MIT
# `cpack` in the Windows build directory makes ovrin-config-<version>-win64.zip: the one static
# ovrin-config.exe, which needs nothing beside it, and the README.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ovrin-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
include(CPack)
