// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin::test {

// What the build was configured with, handed in by tests/packaging/CMakeLists.txt.
inline constexpr std::string_view kBuildDir = OVRIN_BUILD_DIR;
inline constexpr std::string_view kSourceDir = OVRIN_SOURCE_DIR;
inline constexpr std::string_view kInstallRoot = OVRIN_INSTALL_ROOT;  // DESTDIR; the prefix is /usr
inline constexpr std::string_view kProjectVersion = OVRIN_PROJECT_VERSION;
inline constexpr std::string_view kPackageVersion = OVRIN_PACKAGE_VERSION;  // packaging/version.cmake's
inline constexpr std::string_view kUdevRulesDir = OVRIN_UDEV_RULES_DIR;
inline constexpr bool kBuildsGui = OVRIN_BUILDS_GUI;
inline constexpr bool kHasCli = OVRIN_HAS_CLI;
inline constexpr bool kHasApp = OVRIN_HAS_APP;

inline constexpr std::string_view kAppId = "org.ovrin.OvrinSetup";
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

enum class FileKind {
    Program,  // must be executable
    ManPage,  // may be gzip-compressed: the path then ends in .gz
    Data,
};

struct ExpectedFile {
    std::string path;  // relative to the root of the install tree, e.g. "usr/bin/ovrin-config"
    FileKind kind = FileKind::Data;
};

// Every file an install under the prefix /usr must hold, given how the build was configured.
std::vector<ExpectedFile> ExpectedFiles();

std::string UdevRulePath();
std::string RoleHelperPath();  // the helper the rule runs, where udev keeps its own
std::string IconPath(int size);
std::string DesktopEntryPath();
std::string MetainfoPath();
std::string CopyrightPath();  // Debian's machine-readable copyright file
std::string ChangelogPath();  // the package's changelog, compressed

// The installed man page of this name under root, compressed or not.
std::optional<std::filesystem::path> FindManPage(const std::filesystem::path& root,
                                                 std::string_view name);

}  // namespace ovrin::test
