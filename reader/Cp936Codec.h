// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ovrin {

// The platform's code page 936 conversion, one character at a time: iconv with "GBK" on Linux,
// the Win32 code-page calls (936, no best-fit) on Windows.
class Cp936Codec {
public:
    enum class Direction { FromUtf8, ToUtf8 };

    explicit Cp936Codec(Direction direction);
    ~Cp936Codec();
    Cp936Codec(const Cp936Codec&) = delete;
    Cp936Codec& operator=(const Cp936Codec&) = delete;

    // Appends the conversion of one whole character to out; false, with out untouched, when the
    // platform cannot convert it exactly.
    bool Convert(std::string_view in, std::string& out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace ovrin
