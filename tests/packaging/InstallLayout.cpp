// SPDX-License-Identifier: MIT
#include "tests/packaging/InstallLayout.h"

namespace ovrin::test {

// Builds the paths at which the packaging tests look for installed files, written relative to the
// root of the install tree. ExpectedFiles gathers the results of the path functions into one list
// and extends it by the build flags, so a test that walks the list follows the configuration.
// FindManPage is the one function here that looks at the disk.
std::string UdevRulePath()
{
    const std::filesystem::path dir(kUdevRulesDir);
    // A relative rules folder lands under the prefix: "lib/udev/rules.d" becomes
    // "/usr/lib/udev/rules.d". The leading slash is then dropped, because joining a root with an
    // absolute path would discard the root.
    const std::filesystem::path full = dir.is_absolute() ? dir : std::filesystem::path("/usr") / dir;
    return (full / "70-ovrin-reader.rules").relative_path().string();
}

std::string RoleHelperPath()
{
    return "usr/lib/udev/ovrin-reader-role";
}

std::string IconPath(int size)
{
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    return "usr/share/icons/hicolor/" + dim + "/apps/" + std::string(kAppId) + ".png";
}

std::string DesktopEntryPath()
{
    return "usr/share/applications/" + std::string(kAppId) + ".desktop";
}

std::string MetainfoPath()
{
    return "usr/share/metainfo/" + std::string(kAppId) + ".metainfo.xml";
}

std::string CopyrightPath()
{
    return "usr/share/doc/ovrin-setup/copyright";
}

std::string ChangelogPath()
{
    return "usr/share/doc/ovrin-setup/changelog.gz";
}

std::vector<ExpectedFile> ExpectedFiles()
{
    std::vector<ExpectedFile> files{
        {UdevRulePath(), FileKind::Data},
        {"usr/share/man/man1/ovrin-config.1", FileKind::ManPage},
        {CopyrightPath(), FileKind::Data},
        {ChangelogPath(), FileKind::Data},
        {RoleHelperPath(), FileKind::Program},
    };
    if (kHasCli) {
        files.push_back({"usr/bin/ovrin-config", FileKind::Program});
    }
    // The desktop files and the manual page hang on kBuildsGui, the program itself on kHasApp, so
    // the list can hold the former without the latter.
    if (kBuildsGui) {
        files.push_back({"usr/share/man/man1/ovrin-setup.1", FileKind::ManPage});
        files.push_back({DesktopEntryPath(), FileKind::Data});
        files.push_back({MetainfoPath(), FileKind::Data});
        for (int size : kIconSizes) {
            files.push_back({IconPath(size), FileKind::Data});
        }
    }
    if (kHasApp) {
        files.push_back({"usr/bin/ovrin-setup", FileKind::Program});
    }
    return files;
}

std::optional<std::filesystem::path> FindManPage(const std::filesystem::path& root,
                                                 std::string_view name)
{
    const std::filesystem::path dir = root / "usr/share/man/man1";
    // The compressed page wins if both forms are present.
    for (const char* suffix : {".1.gz", ".1"}) {
        const std::filesystem::path page = dir / (std::string(name) + suffix);
        if (std::filesystem::is_regular_file(page)) {
            return page;
        }
    }
    return std::nullopt;
}

}  // namespace ovrin::test
