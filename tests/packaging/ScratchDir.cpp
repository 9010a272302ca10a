// SPDX-License-Identifier: MIT
#include "tests/packaging/ScratchDir.h"

#include <cstdlib>
#include <system_error>

namespace ovrin::test {

// Has mkdtemp fill in the X's of a pattern and create the folder; when that fails m_path stays
// empty, Made() is false and the destructor removes nothing.
ScratchDir::ScratchDir()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "ovrin-packaging-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

ScratchDir::~ScratchDir()
{
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

}  // namespace ovrin::test
