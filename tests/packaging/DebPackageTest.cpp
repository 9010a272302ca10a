// SPDX-License-Identifier: MIT
// The .deb that `cpack` makes from the build tree: the same files as an install under /usr, its
// dependencies declared rather than bundled, and the script that applies the udev rule.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/packaging/InstallLayout.h"
#include "tests/packaging/Process.h"
#include "tests/packaging/ScratchDir.h"

namespace ovrin::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> ListedPaths(const std::string& listing)
{
    // dpkg-deb --contents lists like tar -tv: the path is the last field, "./usr/bin/...".
    std::set<std::string> paths;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(" ./");
        if (at != std::string::npos && at + 3 < line.size()) {
            paths.insert(line.substr(at + 3));
        }
    }
    return paths;
}

std::string Field(const fs::path& deb, const std::string& name, const fs::path& scratch)
{
    const ProcessResult field = RunProgram({"dpkg-deb", "--field", deb.string(), name}, scratch);
    std::string value = field.out;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
        value.pop_back();
    }
    return value;
}

TEST(DebPackage, HoldsTheInstallTreeAndDeclaresItsDependencies)
{
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (!FindProgram(tool)) {
            GTEST_SKIP() << tool << " is not installed (dpkg-dev)";
        }
    }
    ScratchDir scratch;
    ASSERT_TRUE(scratch.Made());
    const fs::path out = scratch.Path() / "package";
    const ProcessResult packed = RunProgram({OVRIN_CPACK_COMMAND, "--config", std::string(kBuildDir) + "/CPackConfig.cmake",
                                      "-G", "DEB", "-B", out.string()},
                                     scratch.Path());
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;

    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << packed.out;
    EXPECT_TRUE(deb.filename().string().starts_with("ovrin-setup_" + std::string(kPackageVersion) + "_"));

    EXPECT_EQ(Field(deb, "Package", scratch.Path()), "ovrin-setup");
    EXPECT_EQ(Field(deb, "Version", scratch.Path()), kPackageVersion);
    EXPECT_FALSE(Field(deb, "Section", scratch.Path()).empty());
    EXPECT_FALSE(Field(deb, "Description", scratch.Path()).empty());
    EXPECT_NE(Field(deb, "Maintainer", scratch.Path()).find('@'), std::string::npos);
    const std::string depends = Field(deb, "Depends", scratch.Path());
    if (kHasCli || kHasApp) {
        EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    }
    if (kHasCli) {
        EXPECT_NE(depends.find("libhidapi-hidraw0"), std::string::npos) << depends;
    }
    if (kHasApp) {
        EXPECT_NE(depends.find("libqt6widgets6"), std::string::npos) << depends;
    }

    const ProcessResult contents = RunProgram({"dpkg-deb", "--contents", deb.string()}, scratch.Path());
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    const std::set<std::string> listed = ListedPaths(contents.out);
    for (const ExpectedFile& file : ExpectedFiles()) {
        const bool present = listed.contains(file.path) ||
                             (file.kind == FileKind::ManPage && listed.contains(file.path + ".gz"));
        EXPECT_TRUE(present) << file.path;
    }
    // Everything under /usr, but for a rules folder configured elsewhere on purpose.
    for (const std::string& path : listed) {
        EXPECT_TRUE(path.starts_with("usr/") || UdevRulePath().starts_with(path)) << path << " lies outside /usr";
    }

    const ProcessResult info = RunProgram({"dpkg-deb", "--info", deb.string()}, scratch.Path());
    EXPECT_NE(info.out.find("postinst"), std::string::npos) << info.out;
    // A postrm would keep the package as "rc" after apt-get remove.
    EXPECT_EQ(info.out.find("postrm"), std::string::npos) << info.out;

    // What Debian's own checker finds: no error and no warning (a missing copyright file or
    // changelog among them). Informational tags do not fail.
    if (!FindProgram("lintian")) {
        GTEST_SKIP() << "lintian is not installed";
    }
    const ProcessResult lint =
        RunProgram({"lintian", "--fail-on", "error,warning", "--no-tag-display-limit", deb.string()}, scratch.Path());
    EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
    EXPECT_EQ(lint.out.find("W: "), std::string::npos) << lint.out;
}

}  // namespace
}  // namespace ovrin::test
