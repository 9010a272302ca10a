// SPDX-License-Identifier: MIT
// The set-format verdict and the version text extraction on every length of a reply a device
// chooses, each length in a buffer of exactly that size so that a read past it is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Utf8.h"
#include "reader/Cp936.h"
#include "reader/Protocol.h"

namespace {

// The extraction as the rule states it, step by step: the stretches after each 0x05 up to the
// next 0x03, joined; the text ends at its first zero; its buffer holds 29 characters.
std::string ReferenceVersionText(std::span<const std::uint8_t> reply)
{
    std::string text;
    bool inside = false;
    for (const std::uint8_t byte : reply) {
        if (inside && byte != 0x03) text.push_back(static_cast<char>(byte));
        if (byte == 0x05) inside = true;
        if (byte == 0x03) inside = false;
    }
    text = text.substr(0, text.find('\0'));
    if (text.size() > ovrin::kVersionTextMax) text.resize(ovrin::kVersionTextMax);
    return text;
}

ovrin::Verdict ReferenceVerdict(std::span<const std::uint8_t> reply)
{
    if (reply.size() < 4) return ovrin::Verdict::None;
    if (reply[3] == 'Y') return ovrin::Verdict::Accepted;
    if (reply[3] == 'N') return ovrin::Verdict::Refused;
    return ovrin::Verdict::None;
}

void CheckShown(const std::string& raw)
{
    // What the window and the CLI show: always well-formed text, whatever the bytes.
    const std::string shown =
        ovrin::Utf8FromCp936({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()});
    FUZZ_CHECK(IsWellFormedUtf8(shown));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Report lengths up to just past the reply buffer; longer ones are refused before decoding.
    const std::size_t longest = std::min(size, ovrin::kReplyBufferLength + 76);
    for (std::size_t length = 0; length <= longest; ++length) {
        const std::vector<std::uint8_t> reply(data, data + length);
        FUZZ_CHECK(ovrin::SetFormatVerdict(reply) == ReferenceVerdict(reply));
        const std::string text = ovrin::ExtractVersionText(reply);
        FUZZ_CHECK(text == ReferenceVersionText(reply));
        FUZZ_CHECK(text.size() <= ovrin::kVersionTextMax);
    }

    // The reply as the link holds it: a zero-filled buffer with the report at its start.
    std::vector<std::uint8_t> buffer(ovrin::kReplyBufferLength, 0);
    std::copy_n(data, std::min(size, buffer.size()), buffer.begin());
    CheckShown(ovrin::ExtractVersionText(buffer));
    // Any bytes at all as code page 936, not only those a version text can hold.
    CheckShown(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 256)));
    return 0;
}
