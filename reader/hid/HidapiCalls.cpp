// SPDX-License-Identifier: MIT
#include "reader/hid/HidapiCalls.h"

#include "reader/hid/WideText.h"

namespace ovrin {

namespace {

// A bound keeps a runaway text from a broken library short.
constexpr std::size_t kMaxErrorChars = 1024;

}  // namespace

std::string HidapiErrorText(const HidapiCalls& calls, hid_device* device)
{
    const wchar_t* text = calls.error ? calls.error(device) : nullptr;
    if (text == nullptr || *text == L'\0') return "unknown error";
    return Utf8FromWide(text, kMaxErrorChars);
}

std::string Utf8FromWide(const wchar_t* text) { return Utf8FromWide(text, kMaxErrorChars); }

}  // namespace ovrin
