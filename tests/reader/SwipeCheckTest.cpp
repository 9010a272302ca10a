// SPDX-License-Identifier: MIT
// The swipe check: what a reader typed, judged against the format that was sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingHost.h"
#include "reader/SimulatedReader.h"
#include "reader/SwipeCheck.h"
#include "reader/SwipeTexts.h"
#include "reader/TestCard.h"

namespace ovrin {
namespace {

using test::RecordingHost;

// '\r' stands for a CR key.
std::vector<KeyRecord> Keys(std::u32string_view typed)
{
    std::vector<KeyRecord> keys;
    for (const char32_t c : typed) keys.push_back(c == U'\r' ? KeyRecord{0, true, {}} : KeyRecord{c, false, {}});
    return keys;
}

bool Has(const SwipeReport& report, SwipeHint hint)
{
    return std::ranges::find(report.hints, hint) != report.hints.end();
}

std::string HintNames(const SwipeReport& report)
{
    std::string names;
    for (const SwipeHint hint : report.hints) names += std::string(HintKey(hint)) + " ";
    return names;
}

FormatSettings Custom()
{
    FormatSettings f;
    f.startSentinel = {std::uint8_t{'{'}, std::uint8_t{'['}, std::uint8_t{'<' + 0}};
    f.startSentinel[2] = std::uint8_t{'!'};
    f.endSentinel = {std::uint8_t{'}'}, std::uint8_t{']'}, std::uint8_t{'~'}};
    f.outputTrack = {true, true, true};
    f.crAfterTrack = {true, false, true};
    return f;
}

FormatSettings OnlyTrack2()
{
    FormatSettings f = FormatSettings::Factory();
    f.outputTrack = {false, true, false};
    return f;
}

// No sentinels at all: a CR after each track bounds it.
FormatSettings CrOnly()
{
    FormatSettings f;
    f.outputTrack = {true, true, true};
    f.crAfterTrack = {true, true, true};
    return f;
}

SwipeFaults Fault(std::string_view name)
{
    SwipeFaults faults;
    if (!name.empty()) {
        EXPECT_TRUE(AddSwipeFault(name, faults)) << name;
    }
    return faults;
}

// ---- The simulated test card, with each fault, against the format the reader was sent ----

struct RoundTrip {
    const char* name;
    FormatSettings sent;
    std::string_view fault;
    SwipeVerdict verdict;
    std::vector<SwipeHint> hints;  // exactly these, in this order
};

class TestCardSwipe : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TestCardSwipe, GivesTheVerdictAndHints)
{
    const RoundTrip& c = GetParam();
    const auto keys = TypeTestCard(c.sent, Fault(c.fault));
    const SwipeReport report = CheckSwipe(keys, c.sent);
    EXPECT_EQ(report.verdict, c.verdict) << VerdictKey(report.verdict);
    EXPECT_EQ(report.hints, c.hints) << HintNames(report);
}

const RoundTrip kRoundTrips[] = {
    {"FactoryMatches", FormatSettings::Factory(), "", SwipeVerdict::Matches, {}},
    {"CustomMatches", Custom(), "", SwipeVerdict::Matches, {}},
    {"OnlyTrack2Matches", OnlyTrack2(), "", SwipeVerdict::Matches, {}},
    {"CrOnlyMatches", CrOnly(), "", SwipeVerdict::Matches, {}},
    {"FactoryKeptOnFactoryIsFine", FormatSettings::Factory(), "factory", SwipeVerdict::Matches, {}},
    {"FactoryKeptAsksForReplug", Custom(), "factory", SwipeVerdict::DoesNotMatch, {SwipeHint::Replug}},
    {"FactoryKeptOnOneTrack", OnlyTrack2(), "factory", SwipeVerdict::DoesNotMatch, {SwipeHint::Replug}},
    {"CapsLock", FormatSettings::Factory(), "caps", SwipeVerdict::DoesNotMatch, {SwipeHint::CapsLock}},
    {"German", FormatSettings::Factory(), "de", SwipeVerdict::DoesNotMatch, {SwipeHint::LayoutGerman}},
    {"Turkish", FormatSettings::Factory(), "tr", SwipeVerdict::DoesNotMatch, {SwipeHint::LayoutTurkish}},
    {"TurkishOnCustom", Custom(), "tr", SwipeVerdict::DoesNotMatch, {SwipeHint::LayoutTurkish}},
    {"MissingTrackIsNoFault", FormatSettings::Factory(), "no-track2", SwipeVerdict::Matches, {}},
    {"MissingTrackWithItsCr", Custom(), "no-track1", SwipeVerdict::Matches, {}},
    {"ReadError", FormatSettings::Factory(), "error-track2", SwipeVerdict::CannotVerify, {SwipeHint::ReadError}},
    {"ReadErrorOnTrack1", Custom(), "error-track1", SwipeVerdict::CannotVerify, {SwipeHint::ReadError}},
};

INSTANTIATE_TEST_SUITE_P(Faults, TestCardSwipe, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestCardSwipe, CombinedFaultsStillNameTheirCauses)
{
    SwipeFaults faults = Fault("de");
    ASSERT_TRUE(AddSwipeFault("caps", faults));
    const SwipeReport report = CheckSwipe(TypeTestCard(FormatSettings::Factory(), faults), FormatSettings::Factory());
    EXPECT_EQ(report.verdict, SwipeVerdict::DoesNotMatch);
    EXPECT_TRUE(Has(report, SwipeHint::CapsLock)) << HintNames(report);
    EXPECT_TRUE(Has(report, SwipeHint::LayoutGerman)) << HintNames(report);
}

// ---- Typed text against a format, case by case ----

struct Typed {
    const char* name;
    FormatSettings format;
    std::u32string_view typed;
    SwipeVerdict verdict;
    std::array<TrackState, 3> states;
    CrPlacement cr;
    std::vector<SwipeHint> hints;
};

class TypedSwipe : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedSwipe, IsJudged)
{
    const Typed& c = GetParam();
    const SwipeReport report = CheckSwipe(Keys(c.typed), c.format);
    EXPECT_EQ(report.verdict, c.verdict) << VerdictKey(report.verdict);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(report.tracks[t].state, c.states[t]) << "track " << t + 1 << ": "
                                                      << TrackStateKey(report.tracks[t].state);
    }
    EXPECT_EQ(report.cr, c.cr) << CrKey(report.cr);
    EXPECT_EQ(report.hints, c.hints) << HintNames(report);
}

constexpr auto P = TrackState::Present;
constexpr auto A = TrackState::Absent;
constexpr auto N = TrackState::NotEnabled;
constexpr auto X = TrackState::NotExpected;
constexpr auto U = TrackState::NotChecked;
const FormatSettings F = FormatSettings::Factory();

const Typed kTyped[] = {
    {"Factory", F, U"%B40^X/Y^29?;40=29?+01=0?\r", SwipeVerdict::Matches, {P, P, P}, CrPlacement::Right, {}},
    {"BareSentinelsAreAnEmptyTrack", F, U"%?;40=29?+?\r", SwipeVerdict::Matches, {A, P, A}, CrPlacement::Right, {}},
    {"NoCr", F, U"%B40^X^29?;40=29?", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Missing, {}},
    {"TwoCrs", F, U"%B40^X^29?;40=29?\r\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Extra, {}},
    {"CrAfterTrackInsteadOfPacket", F, U"%B40^X^29?\r;40=29?", SwipeVerdict::DoesNotMatch, {P, P, A},
     CrPlacement::Misplaced, {}},
    {"CrBeforeTheSwipe", F, U"\r%B40^X^29?;40=29?", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Misplaced, {}},
    {"WrongStartSentinel", F, U"%B40^X^29?!40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right, {}},
    {"MissingStartSentinel", F, U"%B40^X^29?40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right, {}},
    {"MissingEndSentinel", F, U";40=29\r", SwipeVerdict::DoesNotMatch, {A, P, A}, CrPlacement::Right, {}},
    {"ReaderPrefix", F, U"ID%B40^X^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right,
     {SwipeHint::ReaderPrefix}},
    {"ReaderSuffix", F, U"%B40^X^29?;40=29?#END\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right,
     {SwipeHint::ReaderSuffix}},
    {"TrackThatIsNotOutput", OnlyTrack2(), U"%B40^X^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {N, P, X},
     CrPlacement::Right, {SwipeHint::Replug}},
    {"OtherKeyboardInterleaved", F, U";40=2|9?\r", SwipeVerdict::DoesNotMatch, {A, P, A}, CrPlacement::Right,
     {SwipeHint::OtherTyping}},
    {"LowerCaseIsCapsLock", F, U"%b40^x^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right,
     {SwipeHint::CapsLock}},
    {"TurkishSubstitutes", F, U"%B40&X&29:ş40-29:\r", SwipeVerdict::DoesNotMatch, {P, A, A}, CrPlacement::Right,
     {SwipeHint::LayoutTurkish}},
    {"UnknownLayout", F, U"%B40^X^29?é40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right,
     {SwipeHint::LayoutOther}},
    {"TooLong", F, U";1234567890123456789012345678901234567890?\r", SwipeVerdict::DoesNotMatch, {A, P, A},
     CrPlacement::Right, {SwipeHint::OtherTyping}},
    {"LongestTrack2", F, U";12345678901234567890123456789012345678?\r", SwipeVerdict::Matches, {A, P, A},
     CrPlacement::Right, {}},
    {"NothingTyped", F, U"", SwipeVerdict::CannotVerify, {A, A, A}, CrPlacement::Right, {SwipeHint::SwipeAgain}},
    {"OnlyACr", F, U"\r", SwipeVerdict::CannotVerify, {A, A, A}, CrPlacement::Extra, {SwipeHint::SwipeAgain}},
    {"OnlyBareSentinels", F, U"%?;?+?\r", SwipeVerdict::CannotVerify, {A, A, A}, CrPlacement::Right,
     {SwipeHint::SwipeAgain}},
    {"CrOnlyFormat", CrOnly(), U"B40^X^29\r40=29\r01=0\r", SwipeVerdict::Matches, {P, P, P}, CrPlacement::Right, {}},
    {"CrOnlyFormatMissingCr", CrOnly(), U"B40^X^29\r40=29\r01=0", SwipeVerdict::DoesNotMatch, {P, P, P},
     CrPlacement::Missing, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypedSwipe, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Formats that cannot be checked ----

TEST(CheckableFormat, NamesWhyAndWhichTrack)
{
    // Each case changes the factory format. A table of formats made by lambdas stops GCC 12 at
    // -O3 with an internal error; a table of plain changes does not.
    using Change = void (*)(FormatSettings&);
    const struct {
        const char* name;
        Change change;
        Unverifiable why;
        std::size_t track;
    } cases[] = {
        {"Factory", [](FormatSettings&) {}, Unverifiable::No, 0},
        {"LetterOnTrack1", [](FormatSettings& f) { f.startSentinel[0] = 'A'; }, Unverifiable::SentinelIsData, 0},
        {"DigitOnTrack2", [](FormatSettings& f) { f.endSentinel[1] = '5'; }, Unverifiable::SentinelIsData, 1},
        {"LetterIsNoDataOfTrack2", [](FormatSettings& f) { f.endSentinel[1] = 'Z'; }, Unverifiable::No, 0},
        {"NotOutputIsNotChecked", [](FormatSettings& f) { f.startSentinel[0] = 'A'; f.outputTrack[0] = false; },
         Unverifiable::No, 0},
        {"ByteAbove7F", [](FormatSettings& f) { f.startSentinel[2] = 0xA1; }, Unverifiable::SentinelUntypable, 2},
        {"Space", [](FormatSettings& f) { f.startSentinel[2] = ' '; }, Unverifiable::SentinelUntypable, 2},
        {"NothingBetween1And2", [](FormatSettings& f) { f.endSentinel[0].reset(); f.startSentinel[1].reset(); },
         Unverifiable::Unbounded, 0},
        // ';' is a data character of track 1: it cannot end it.
        {"Track2StartIsTrack1Data", [](FormatSettings& f) { f.endSentinel[0].reset(); }, Unverifiable::Unbounded, 0},
        {"CrAfterTrack1Bounds", [](FormatSettings& f) {
             f.endSentinel[0].reset();
             f.crAfterPacket = false;
             f.crAfterTrack = {true, false, false};
         },
         Unverifiable::No, 0},
        // Track 1's data may begin with ';': it cannot go without a start sentinel before track 2.
        {"NoStartBeforeADataStart", [](FormatSettings& f) { f.startSentinel[0].reset(); },
         Unverifiable::UnmarkedStart, 0},
        {"NoStartBeforeAStartOutsideItsData", [](FormatSettings& f) {
             f.startSentinel[0].reset();
             f.startSentinel[1] = '|';
             f.startSentinel[2] = '~';
         },
         Unverifiable::No, 0},
        // Track 2 may be missing from the card: track 3's start must end track 1 too.
        {"Track3MustBoundTrack1", [](FormatSettings& f) {
             f.endSentinel[0].reset();
             f.startSentinel[1] = '!';
             f.startSentinel[2].reset();
         },
         Unverifiable::Unbounded, 0},
    };
    for (const auto& c : cases) {
        FormatSettings format = FormatSettings::Factory();
        c.change(format);
        EXPECT_EQ(CheckableFormat(format), std::pair(c.why, c.track)) << c.name;
        if (c.why == Unverifiable::No) continue;
        const SwipeReport report = CheckSwipe(TypeTestCard(format, {}), format);
        EXPECT_EQ(report.verdict, SwipeVerdict::CannotVerify) << c.name;
        EXPECT_EQ(report.hints, std::vector{SwipeHint::ChooseSentinels}) << c.name;
        EXPECT_FALSE(UnverifiableText(report, Language::English).empty()) << c.name;
        for (const TrackVerdict& v : report.tracks) EXPECT_EQ(v.state, U) << c.name;
    }
}

// Formats the fuzz target found the test card not matching in.
TEST(TestCardSwipe, MatchesWhereATrackNotOutputSharesAStart)
{
    FormatSettings shared;  // track 2, not output, starts like track 3
    shared.startSentinel = {std::uint8_t{'%'}, std::uint8_t{'z'}, std::uint8_t{'z'}};
    shared.endSentinel = {std::uint8_t{'z'}, std::uint8_t{'|'}, std::uint8_t{'?'}};
    shared.outputTrack = {true, false, true};
    shared.crAfterTrack = {true, false, true};
    FormatSettings dataStart;  // track 3, not output, starts with a character of track 1's data
    dataStart.startSentinel[2] = std::uint8_t{'B'};
    dataStart.outputTrack = {true, false, false};
    dataStart.crAfterPacket = true;
    for (const FormatSettings& format : {shared, dataStart}) {
        const SwipeReport report = CheckSwipe(TypeTestCard(format, {}), format);
        EXPECT_EQ(report.verdict, SwipeVerdict::Matches) << HintNames(report);
        EXPECT_EQ(report.tracks[1].state, format.outputTrack[1] ? P : X);
    }
}

TEST(ExpectedCrCount, CountsTheCrsOfAFullSwipe)
{
    FormatSettings perTrack = CrOnly();
    perTrack.outputTrack = {true, false, true};
    FormatSettings none = F;
    none.crAfterPacket = false;
    EXPECT_EQ(ExpectedCrCount(F), 1U);
    EXPECT_EQ(ExpectedCrCount(CrOnly()), 3U);
    EXPECT_EQ(ExpectedCrCount(perTrack), 2U);  // a CR box of a track not output does not count
    EXPECT_EQ(ExpectedCrCount(none), 0U);
}

// ---- Masking ----

TEST(MaskTrack, ShowsAtMostTheFirstSixAndLastFourDigitsOfTheAccount)
{
    const struct {
        std::size_t track;
        std::u32string_view data;
        std::string_view masked;
    } cases[] = {
        {1, U"4000123456789010=29121010000000000", "400012******9010=*****************"},
        {0, U"B4000123456789010^CARD/TEST^2912101", "*400012******9010^*********^*******"},
        {1, U"4000123456789=2912", "400******6789=****"},    // 13 digits: 3 and 4
        {1, U"1234567890=1", "******7890=*"},                  // 10 digits: the last 4
        {1, U"12345678=1", "******78=*"},                      // 8 digits: 6 stay hidden
        {1, U"123456=1", "******=*"},
        {2, U"014000123456789010=0000", "******************=****"},  // track 3 shows no digits
        {1, U"E", "E"},
        {0, U"b4000123456789010^card^29", "*400012******9010^****^**"},
        {1, U"4000123456789010-2912", "*********************"},  // no separator: no account found
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskTrack(c.track, U"", c.data, U""), c.masked) << Utf8FromCodePoints(c.data);
    }
    EXPECT_EQ(MaskTrack(1, U";", U"40=2", U"?"), ";**=*?");
    EXPECT_EQ(MaskTrack(1, U"ş", U"4", U":"), "ş*:");  // a layout's punctuation stays
    EXPECT_EQ(MaskTrack(1, U"é", U"4", U"7"), "***");  // what may be a digit of another layout does not
}

TEST(MaskTrack, TheTestCardsAccountNeverShowsWhateverGoesWrong)
{
    const std::string pan(kTestCardPan);
    const std::string middle = pan.substr(6, 6);
    for (const std::string_view fault : {"", "factory", "caps", "de", "tr", "no-track1", "error-track2"}) {
        for (const FormatSettings& format : {F, Custom(), CrOnly(), OnlyTrack2()}) {
            const SwipeReport report = CheckSwipe(TypeTestCard(format, Fault(fault)), format);
            for (const TrackVerdict& v : report.tracks) {
                EXPECT_EQ(v.masked.find(pan), std::string::npos) << fault << ": " << v.masked;
                EXPECT_EQ(v.masked.find(middle), std::string::npos) << fault << ": " << v.masked;
            }
        }
    }
}

TEST(Wipe, ClearsWhatABufferHeld)
{
    std::vector<KeyRecord> keys = Keys(U"%B4000?");
    std::u32string text = U"4000";
    std::span<const KeyRecord> before(keys.data(), keys.size());
    Wipe(std::span<KeyRecord>(keys));
    EXPECT_TRUE(std::ranges::all_of(before, [](const KeyRecord& k) { return k == KeyRecord{}; }));
    Wipe(text);
    EXPECT_TRUE(text.empty());
}

// ---- The simulated reader types its test card ----

TEST(SimulatedSwipe, TypesInTheFormatLastAcceptedOrTheFactoryFormatBefore)
{
    SimulatedTransport transport(SimulatedFaults{});
    EXPECT_EQ(transport.TypeTestSwipe(), TypeTestCard(F, {}));

    RecordingHost host;
    host.form = Custom();
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    ASSERT_EQ(link.SendFormat(host.form), Outcome::Done);
    EXPECT_EQ(CheckSwipe(transport.TypeTestSwipe(), Custom()).verdict, SwipeVerdict::Matches);
}

TEST(SimulatedSwipe, NoReaderNoSwipe)
{
    EXPECT_TRUE(SimulatedTransport(*ParseSimulatedFaults("absent")).TypeTestSwipe().empty());
    SimulatedTransport unplugged(*ParseSimulatedFaults("unplug"));
    ASSERT_TRUE(unplugged.Open(std::string(kSimulatedPath)));
    EXPECT_TRUE(unplugged.TypeTestSwipe().empty());
}

TEST(SimulatedSwipe, FaultsComeFromTheFaultList)
{
    const auto faults = ParseSimulatedFaults("swipe=factory,swipe=tr,swipe=no-track3,swipe=error-track1,refuse");
    ASSERT_TRUE(faults) << faults.error();
    SwipeFaults expected;
    expected.factory = true;
    expected.layout = KeyboardLayout::Turkish;
    expected.missing[2] = true;
    expected.readError[0] = true;
    EXPECT_EQ(faults->swipe, expected);
    EXPECT_TRUE(faults->refuse);

    for (const char* bad : {"swipe=", "swipe=us", "swipe=no-track4", "swipe=error-track", "swipe=CAPS"}) {
        const auto parsed = ParseSimulatedFaults(bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_NE(parsed.error().find("unknown swipe fault"), std::string::npos) << parsed.error();
    }
}

// ---- Texts ----

TEST(SwipeTexts, EveryTextExistsInBothLanguages)
{
    for (const Language language : {Language::Chinese, Language::English}) {
        for (const auto verdict : {SwipeVerdict::Matches, SwipeVerdict::DoesNotMatch, SwipeVerdict::CannotVerify}) {
            EXPECT_FALSE(VerdictText(verdict, language).empty());
        }
        for (int hint = 0; hint <= static_cast<int>(SwipeHint::ChooseSentinels); ++hint) {
            EXPECT_FALSE(HintText(static_cast<SwipeHint>(hint), language).empty()) << hint;
        }
    }
    EXPECT_EQ(VerdictText(SwipeVerdict::Matches, Language::English), "matches");
    TrackVerdict v;
    v.state = TrackState::Present;
    v.wrongStart = true;
    v.wrongEnd = true;
    EXPECT_EQ(TrackText(1, v, Language::English), "Track 2: present, wrong start sentinel, wrong end sentinel");
    EXPECT_NE(std::string(HintText(SwipeHint::Replug, Language::English)).find("unplug and replug the reader, then "
                                                                                "swipe again"),
              std::string::npos);
}

}  // namespace
}  // namespace ovrin
