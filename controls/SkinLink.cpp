#include "controls/SkinLink.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace ovrin {

namespace {

// Length of the UTF-8 sequence that starts with this byte, 0 when it cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The longest prefix of whole UTF-8 characters of at most `limit` bytes, or -1 when the text is not
// UTF-8.
std::ptrdiff_t CutUtf8(std::string_view text, std::size_t limit)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        if (n == 0 || at + n > text.size())
            return -1;
        for (std::size_t k = 1; k < n; ++k)
            if (!IsContinuation(static_cast<unsigned char>(text[at + k])))
                return -1;
        if (at + n > limit)
            return static_cast<std::ptrdiff_t>(at);
        at += n;
    }
    return static_cast<std::ptrdiff_t>(at);
}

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
    const std::size_t limit = capacity - 1;
    if (text.size() <= limit)
        return text.size();
    // Only the bytes up to the cut, plus one character's worth, decide the encoding.
    const std::string_view head = text.substr(0, std::min(text.size(), limit + 4));
    const std::ptrdiff_t utf8 = CutUtf8(head, limit);
    if (utf8 >= 0)
        return static_cast<std::size_t>(utf8);
    return CutCp936(text, limit);
}

void CopyLink(std::array<char, SKIN_LINK_SIZE>& buffer, const char* text)
{
    buffer.fill('\0');
    if (!text)
        return;
    // Reads no further than the terminator, and no further than the cut needs.
    std::size_t length = 0;
    while (length < SKIN_LINK_SIZE + 4 && text[length] != '\0')
        ++length;
    const std::string_view view(text, length);
    const std::size_t n = FittingLinkLength(view, buffer.size());
    std::memcpy(buffer.data(), view.data(), n);
}

}  // namespace ovrin
