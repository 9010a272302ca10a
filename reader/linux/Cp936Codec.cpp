// SPDX-License-Identifier: MIT
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "reader/Cp936Codec.h"

namespace ovrin {

// One iconv descriptor for the life of the codec.
struct Cp936Codec::State {
    iconv_t cd;

    // (iconv_t)-1 is how iconv_open reports a failure.
    bool Valid() const { return cd != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)
    // Changes the descriptor's shift state, which a const member would hide.
    void Reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }  // NOLINT(readability-make-member-function-const)
};

Cp936Codec::Cp936Codec(Direction direction)
    : m_state(std::make_unique<State>(
          State{direction == Direction::FromUtf8 ? iconv_open("GBK", "UTF-8") : iconv_open("UTF-8", "GBK")}))
{
}

Cp936Codec::~Cp936Codec()
{
    if (m_state->Valid()) iconv_close(m_state->cd);
}

bool Cp936Codec::Convert(std::string_view in, std::string& out)
{
    if (!m_state->Valid()) return false;
    char* inPtr = const_cast<char*>(in.data());  // iconv does not write through it
    std::size_t inLeft = in.size();
    std::array<char, 64> chunk{};
    std::string converted;
    while (inLeft > 0) {
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t result = iconv(m_state->cd, &inPtr, &inLeft, &outPtr, &outLeft);
        converted.append(chunk.data(), chunk.size() - outLeft);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            m_state->Reset();
            return false;
        }
    }
    char* outPtr = chunk.data();
    std::size_t outLeft = chunk.size();
    if (iconv(m_state->cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        m_state->Reset();
        return false;
    }
    converted.append(chunk.data(), chunk.size() - outLeft);
    if (converted.empty()) return false;
    out += converted;
    return true;
}

}  // namespace ovrin
