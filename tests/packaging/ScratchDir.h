// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace ovrin::test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    bool Made() const { return !m_path.empty(); }

private:
    std::filesystem::path m_path;
};

}  // namespace ovrin::test
