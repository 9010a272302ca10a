// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "reader/Protocol.h"

namespace ovrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the frame builders and the reply readers on plain byte vectors, with no device behind
// them. A built frame starts 00 02, then a command byte and its data, and closes with 03; the rest
// of the report is zeros. The builders write into the caller's span and report a short one as an
// error, while the readers take a reply of any length, even an empty one. Padded makes the
// expected full-length reports by adding zeros, and would cut bytes longer than the length asked
// for.
Bytes Padded(Bytes bytes, std::size_t length)
{
    bytes.resize(length, 0x00);
    return bytes;
}

// Changes the output tracks alone, so the CR character stays at the factory's '8'.
FormatSettings Tracks(bool t1, bool t2, bool t3)
{
    FormatSettings f = FormatSettings::Factory();
    f.outputTrack = {t1, t2, t3};
    return f;
}

// Changes the CR choices alone, so the track character stays at the factory's '7'. Leaving packet
// out turns the CR after the packet off.
FormatSettings Cr(bool t1, bool t2, bool t3, bool packet = false)
{
    FormatSettings f = FormatSettings::Factory();
    f.crAfterTrack = {t1, t2, t3};
    f.crAfterPacket = packet;
    return f;
}

TEST(SetFormatFrame, FactoryFormatFillsTheWholeReport)
{
    Bytes report(65, 0xAA);  // garbage the builder must clear
    ASSERT_TRUE(BuildSetFormatFrame(FormatSettings::Factory(), report));
    // Offsets 3 to 8 hold the sentinels in pairs, %? then ;? then +?. Offset 9 is '7' for all
    // three tracks, offset 10 is '8' for a CR after the packet, and 03 closes the frame at 11.
    EXPECT_EQ(report, Padded({0x00, 0x02, 0x30, 0x25, 0x3F, 0x3B, 0x3F, 0x2B, 0x3F, 0x37, 0x38, 0x03}, 65));
}

TEST(SetFormatFrame, SentinelsGoTrackByTrackStartBeforeEnd)
{
    FormatSettings f = FormatSettings::Factory();
    f.startSentinel = {std::uint8_t{'a'}, std::uint8_t{'c'}, std::uint8_t{'e'}};
    f.endSentinel = {std::uint8_t{'b'}, std::uint8_t{'d'}, std::uint8_t{0xD6}};
    // Twelve bytes is the shortest report that holds the frame, so there is no padding.
    Bytes report(12);
    ASSERT_TRUE(BuildSetFormatFrame(f, report));
    // Track n has its start at offset 2n+1 and its end at 2n+2: track 3 has 'e' at 7 and D6 at 8.
    // D6 shows that a byte above 7F goes out unchanged.
    EXPECT_EQ(Bytes(report.begin() + 3, report.begin() + 9), (Bytes{'a', 'b', 'c', 'd', 'e', 0xD6}));
}

TEST(SetFormatFrame, EmptySentinelsGoOutAs0xFF)
{
    FormatSettings f = FormatSettings::Factory();
    f.startSentinel = {};
    f.endSentinel = {};
    Bytes report(12);
    ASSERT_TRUE(BuildSetFormatFrame(f, report));
    // Parentheses make six bytes of FF; braces would make the two bytes 06 and FF.
    EXPECT_EQ(Bytes(report.begin() + 3, report.begin() + 9), Bytes(6, 0xFF));
}

// Both characters are '0' plus a sum of bits, but in opposite order. For track output, tracks 1, 2
// and 3 count 1, 2 and 4, so tracks 1 and 3 give '5'. For the CR they count 4, 2 and 1, so tracks
// 1 and 2 give '6'. A CR after the packet gives '8' whatever the tracks say.
struct CharacterCase {
    const char* name;
    FormatSettings format;
    std::uint8_t track;
    std::uint8_t cr;
};

// A log names the case, not its bytes.
void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

class FrameCharacters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(FrameCharacters, TrackAndCrCharacters)
{
    const CharacterCase& c = GetParam();
    Bytes report(12);
    ASSERT_TRUE(BuildSetFormatFrame(c.format, report));
    EXPECT_EQ(report[9], c.track);
    EXPECT_EQ(report[10], c.cr);
    EXPECT_EQ(report[11], 0x03);
}

// The names become part of the test names, so they must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameCharacters,
    ::testing::Values(CharacterCase{"track1", Tracks(true, false, false), '1', '8'},
                      CharacterCase{"track2", Tracks(false, true, false), '2', '8'},
                      CharacterCase{"track3", Tracks(false, false, true), '4', '8'},
                      CharacterCase{"tracks13", Tracks(true, false, true), '5', '8'},
                      CharacterCase{"tracks123", Tracks(true, true, true), '7', '8'},
                      CharacterCase{"noTrack", Tracks(false, false, false), '0', '8'},
                      CharacterCase{"crTrack1", Cr(true, false, false), '7', '4'},
                      CharacterCase{"crTrack3", Cr(false, false, true), '7', '1'},
                      CharacterCase{"crTracks12", Cr(true, true, false), '7', '6'},
                      CharacterCase{"crAll", Cr(true, true, true), '7', '7'},
                      CharacterCase{"crNone", Cr(false, false, false), '7', '0'},
                      CharacterCase{"packetWins", Cr(true, false, true, true), '7', '8'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionQuery, FourBytesThenZerosToTheFullLength)
{
    Bytes report(65, 0xAA);
    ASSERT_TRUE(BuildVersionQuery(report));
    EXPECT_EQ(report, Padded({0x00, 0x02, 0x05, 0x03}, 65));
    // A report of just the frame's length is enough; the zeros are filler, not part of the query.
    Bytes exact(4);
    ASSERT_TRUE(BuildVersionQuery(exact));
    EXPECT_EQ(exact, (Bytes{0x00, 0x02, 0x05, 0x03}));
}

TEST(FrameBuilders, RefuseAShortReportWithoutWritingIt)
{
    // 4 would hold a version query but not this frame, and 11 is one byte short.
    for (std::size_t length : {0U, 1U, 4U, 11U}) {
        Bytes report(length, 0xAA);
        const auto built = BuildSetFormatFrame(FormatSettings::Factory(), report);
        ASSERT_FALSE(built) << length;
        EXPECT_EQ(built.error().needed, 12U);
        EXPECT_EQ(built.error().available, length);
        // The length has to be checked before the first write, or a refused report would be left
        // half built.
        EXPECT_EQ(report, Bytes(length, 0xAA)) << length;
    }
    for (std::size_t length : {0U, 3U}) {
        Bytes report(length, 0xAA);
        const auto built = BuildVersionQuery(report);
        ASSERT_FALSE(built) << length;
        EXPECT_EQ(built.error().needed, 4U);
        EXPECT_EQ(report, Bytes(length, 0xAA));
    }
    // The struct takes the needed length first, the text names the available one first.
    EXPECT_EQ(Describe(FrameTooShort{12, 8}), "output report of 8 bytes cannot hold a frame of 12 bytes");
}

TEST(FrameBuilders, ShortSpanOfALongerBufferLeavesTheRestAlone)
{
    // The builder sees only its span: bytes past it are never touched.
    Bytes buffer(20, 0xAA);
    // The span is exactly one frame long, so a builder that pads to a fixed report size would run
    // into the last eight bytes.
    ASSERT_TRUE(BuildSetFormatFrame(FormatSettings::Factory(), std::span(buffer).first(12)));
    EXPECT_EQ(Bytes(buffer.begin() + 12, buffer.end()), Bytes(8, 0xAA));
}

struct VerdictCase {
    Bytes reply;
    Verdict verdict;
};

// The reply needs at least four bytes, and the match is exact: 'Y' accepts, 'N' refuses, and a
// small 'y' is no verdict at all.
TEST(SetFormatVerdict, OnlyOffsetThreeDecides)
{
    const VerdictCase cases[] = {
        {Padded({0x00, 0x02, 0x30, 'Y', 0x03}, 65), Verdict::Accepted},
        {Padded({0x00, 0x02, 0x30, 'N', 0x03}, 65), Verdict::Refused},
        {Padded({0x00, 0x02, 0x30, 'y', 0x03}, 65), Verdict::None},
        {Padded({0x00, 0x02, 0x30, 0x00}, 65), Verdict::None},
        {{'Y', 'Y', 'Y', 'N'}, Verdict::Refused},  // nothing else is looked at
        {{0x00, 0x02, 'Y', 'Y'}, Verdict::Accepted},
        {{0x00, 0x02, 0x30}, Verdict::None},        // too short to carry one
        {{}, Verdict::None},
    };
    for (const VerdictCase& c : cases) {
        EXPECT_EQ(SetFormatVerdict(c.reply), c.verdict) << FormatHex(c.reply);
    }
}

struct VersionCase {
    const char* what;
    Bytes reply;
    std::string text;
};

// 05 opens a stretch and 03 closes it; stretches are joined, and a zero ends the text even inside
// one. An 05 within an open stretch is ordinary text, so 05 A 05 B 03 gives A, 05, B. A stretch
// still open at the end of the reply counts as it stands.
TEST(ExtractVersionText, Stretches)
{
    const VersionCase cases[] = {
        {"plain", Padded({0x00, 0x02, 0x05, 'V', '1', '.', '2', 0x03}, 65), "V1.2"},
        {"two stretches joined", {0x05, 'A', 0x03, 0x05, 'B', 0x03}, "AB"},
        {"second 05 is kept", {0x05, 'A', 0x05, 'B', 0x03}, "A\x05" "B"},
        {"no 05", Padded({0x00, 0x02, 'V', 0x03}, 65), ""},
        {"unclosed runs to the end", {0x05, 'A', 'B'}, "AB"},
        {"ends at first zero", {0x05, 'A', 0x00, 'B', 0x03}, "A"},
        {"outside bytes ignored", {'x', 0x05, 'A', 0x03, 'y', 'z'}, "A"},
        {"03 before any 05", {0x03, 'A', 0x05, 'B', 0x03}, "B"},
        {"empty reply", {}, ""},
        {"05 last", {'A', 0x05}, ""},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(ExtractVersionText(c.reply), c.text) << c.what;
    }
}

TEST(ExtractVersionText, CutAtTwentyNineBytes)
{
    // Forty letters, of which 29 are kept: the alphabet once, then "abc".
    Bytes reply = {0x00, 0x02, 0x05};
    for (int i = 0; i < 40; ++i) reply.push_back(static_cast<std::uint8_t>('a' + i % 26));
    reply.push_back(0x03);
    const std::string text = ExtractVersionText(reply);
    EXPECT_EQ(text.size(), 29U);
    EXPECT_EQ(text, std::string("abcdefghijklmnopqrstuvwxyzabc"));

    // Exactly 29 fit whole; stretches joined count together.
    Bytes joined = {0x05};
    // Forty text bytes in two stretches: the 20 x's leave room for 9 y's. The 05 and 03 around
    // them do not count towards the 29.
    joined.insert(joined.end(), 20, 'x');
    joined.push_back(0x03);
    joined.push_back(0x05);
    joined.insert(joined.end(), 20, 'y');
    EXPECT_EQ(ExtractVersionText(joined), std::string(20, 'x') + std::string(9, 'y'));
}

TEST(ExtractVersionText, ReadsOnlyItsSpan)
{
    // The bytes after the span would extend the text if they were read.
    const Bytes buffer = {0x05, 'A', 'B', 'C', 0x03};
    // The span ends after 'B' with the stretch still open, so the text is what was read up to
    // there.
    EXPECT_EQ(ExtractVersionText(std::span(buffer).first(3)), "AB");
}

TEST(FormatHex, UpperCaseSingleSpaces)
{
    // Each byte takes two digits, with a space between bytes but none at the end.
    EXPECT_EQ(FormatHex(Bytes{0x00, 0x02, 0x30, 0xAB, 0xff}), "00 02 30 AB FF");
    EXPECT_EQ(FormatHex(Bytes{0x7}), "07");
    EXPECT_EQ(FormatHex(Bytes{}), "");
}

}  // namespace
}  // namespace ovrin
