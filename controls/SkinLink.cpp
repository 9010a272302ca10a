// SPDX-License-Identifier: MIT
#include "controls/SkinLink.h"

#include <QDesktopServices>
#include <QUrl>

#include "reader/Cp936.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace ovrin {

namespace {

// The longest prefix of whole code page 936 characters of at most `limit` bytes: a lead byte
// 0x81..0xFE takes the next byte with it.
std::size_t CutCp936(std::string_view text, std::size_t limit)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t n = (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) ? 2 : 1;
        if (at + n > limit)
            return at;
        at += n;
    }
    return at;
}

}  // namespace

SkinShellOpen DesktopShellOpen()
{
    return [](const QString& link) {
        // Like the shell's "open" with its error display turned off: a failure is not reported.
        static_cast<void>(QDesktopServices::openUrl(QUrl::fromUserInput(link)));
    };
}

std::size_t FittingLinkLength(std::string_view text, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    return CutCp936(text, capacity - 1);
}

QString LinkText(std::string_view stored)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size());
    return QString::fromStdString(Utf8FromCp936(bytes));
}

void CopyLink(std::array<char, SKIN_LINK_SIZE>& buffer, const char* text)
{
    buffer.fill('\0');
    if (!text)
        return;
    // Reads no further than the terminator, and no further than the cut needs.
    std::size_t length = 0;
    while (length < SKIN_LINK_SIZE && text[length] != '\0')
        ++length;
    const std::string_view view(text, length);
    const std::size_t n = FittingLinkLength(view, buffer.size());
    std::memcpy(buffer.data(), view.data(), n);
}

}  // namespace ovrin
