// SPDX-License-Identifier: MIT
#include <windows.h>

#include "reader/Cp936Codec.h"

namespace ovrin {

namespace {

constexpr UINT kCodePage936 = 936;

// Bytes of code page from to UTF-16; empty when they are not valid there.
std::wstring Widen(UINT from, std::string_view in)
{
    const int inLength = static_cast<int>(in.size());
    const int length = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inLength, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inLength, wide.data(), length);
    return wide;
}

// UTF-16 to code page to; false when a character has no exact form there. The platform's
// best fit (a character swapped for a look-alike) is not taken: that would send another byte.
bool Narrow(UINT to, const std::wstring& wide, std::string& out)
{
    const int inLength = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // UTF-8 takes neither flag nor default character; it has every character.
    const bool utf8 = to == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* used = utf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(to, flags, wide.data(), inLength, nullptr, 0, nullptr, used);
    if (length <= 0 || usedDefault) return false;
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(to, flags, wide.data(), inLength, narrow.data(), length, nullptr, used);
    if (usedDefault) return false;
    out += narrow;
    return true;
}

}  // namespace

struct Cp936Codec::State {
    Direction direction;
};

Cp936Codec::Cp936Codec(Direction direction) : m_state(std::make_unique<State>(State{direction})) {}

Cp936Codec::~Cp936Codec() = default;

bool Cp936Codec::Convert(std::string_view in, std::string& out)
{
    if (in.empty()) return false;
    const bool fromUtf8 = m_state->direction == Direction::FromUtf8;
    const std::wstring wide = Widen(fromUtf8 ? CP_UTF8 : kCodePage936, in);
    if (wide.empty()) return false;
    return Narrow(fromUtf8 ? kCodePage936 : CP_UTF8, wide, out);
}

}  // namespace ovrin
