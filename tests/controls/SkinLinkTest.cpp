// SPDX-License-Identifier: MIT
// The link buffer: 260 bytes that always keep their terminator, cut on a character boundary.
#include <ios>
#include <string>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

std::string Stored(CSkinButton& button, const char* link)
{
    button.SetLink(link);
    return button.GetLink();
}

TEST(SkinLink, TextsUpToTheBufferKeepTheirTerminator)
{
    CSkinButton button;
    const std::string ascii259(259, 'a');
    const std::string ascii260(260, 'b');
    const std::string ascii300(300, 'c');
    EXPECT_EQ(Stored(button, nullptr), "");
    EXPECT_EQ(Stored(button, "https://example.org"), "https://example.org");
    EXPECT_EQ(Stored(button, ascii259.c_str()), ascii259);
    EXPECT_EQ(Stored(button, ascii260.c_str()), ascii260.substr(0, 259)) << "the 260-byte copy would drop the NUL";
    EXPECT_EQ(Stored(button, ascii300.c_str()), ascii300.substr(0, 259));
    EXPECT_EQ(Stored(button, "short"), "short") << "zero-filled again, nothing of the longer text stays";
    EXPECT_EQ(Stored(button, ""), "");
}

TEST(SkinLink, ALongTextIsCutBetweenCharacters)
{
    struct Case {
        std::string text;
        std::size_t kept;
    };
    const std::string gbk = "\xBD\xF8";  // 进 in code page 936
    // Also valid UTF-8 (中 is E4 B8 AD), but read as code page 936 it is two pairs, E4 B8 and AD 'z'.
    const std::string both = "\xE4\xB8\xAD";
    const Case cases[] = {
        {std::string(258, 'a') + gbk + "z", 258},  // the pair would end at 260
        {std::string(257, 'a') + gbk + "z", 259},
        {gbk + std::string(300, 'a'), 259},
        {std::string(256, 'a') + both + "z", 258},
        {std::string(255, 'a') + both + "z", 259},
        {std::string(258, 'a') + "\x81", 259},  // a lead byte that ends the text is kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FittingLinkLength(c.text, SKIN_LINK_SIZE), c.kept) << c.text.size();
        CSkinButton button;
        EXPECT_EQ(Stored(button, c.text.c_str()), c.text.substr(0, c.kept));
    }
}

// The lead bytes are 0x81..0xFE: a byte just outside that range stands alone, one just inside
// takes the byte after it, so a pair that would end at 260 is dropped whole.
TEST(SkinLink, TheCutKnowsTheEndsOfTheLeadByteRange)
{
    struct Case {
        const char* pair;
        std::size_t kept;
    };
    const Case cases[] = {
        {"\x7F\x40", 259}, {"\x80\x40", 259}, {"\x81\x40", 258},
        {"\xFE\x40", 258}, {"\xFF\x40", 259},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(258, 'a') + c.pair + "z";
        EXPECT_EQ(FittingLinkLength(text, SKIN_LINK_SIZE), c.kept)
            << std::hex << int(static_cast<unsigned char>(c.pair[0]));
    }
}

}  // namespace
}  // namespace ovrin
