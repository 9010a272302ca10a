// SPDX-License-Identifier: MIT
#include <istream>

#include "cli/KeyInput.h"

namespace ovrin::cli {

namespace {

// A stream has no time limit: it gives its bytes, then its end.
class StreamKeyInput final : public KeyInput {
public:
    explicit StreamKeyInput(std::istream& in) : m_in(in) {}

    InputRead Read(std::chrono::milliseconds /*limit*/) override
    {
        const auto c = m_in.get();
        if (c == std::istream::traits_type::eof()) return {InputEvent::End, 0};
        return {InputEvent::Byte, static_cast<std::uint8_t>(c)};
    }

    bool IsTerminal() const override { return false; }

private:
    std::istream& m_in;
};

}  // namespace

std::unique_ptr<KeyInput> MakeStreamKeyInput(std::istream& in)
{
    return std::make_unique<StreamKeyInput>(in);
}

}  // namespace ovrin::cli
