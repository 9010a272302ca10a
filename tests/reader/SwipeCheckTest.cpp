// SPDX-License-Identifier: MIT
// The swipe check: what a reader typed, judged against the format that was sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingHost.h"
#include "reader/KeyboardLayouts.h"
#include "reader/SimulatedReader.h"
#include "reader/SwipeBurst.h"
#include "reader/SwipeCheck.h"
#include "reader/SwipeTexts.h"
#include "reader/TestCard.h"

namespace ovrin {
namespace {

using test::RecordingHost;

// '\r' stands for a CR key.
std::vector<KeyRecord> Keys(std::u32string_view typed)
{
    // An entry with code point 0 and the second field true is a CR; every other character keeps
    // its code point with that field false. U"4\r" thus gives {'4', false} and {0, true}, so the
    // check sees a CR as a flag and not as the character 0x0D.
    std::vector<KeyRecord> keys;
    for (const char32_t c : typed) keys.push_back(c == U'\r' ? KeyRecord{0, true, {}} : KeyRecord{c, false, {}});
    return keys;
}

bool Has(const SwipeReport& report, SwipeHint hint)
{
    return std::ranges::find(report.hints, hint) != report.hints.end();
}

// Text for failure messages: the key of each hint in report order, with a space after each. A
// report without hints gives an empty string.
std::string HintNames(const SwipeReport& report)
{
    std::string names;
    for (const SwipeHint hint : report.hints) names += std::string(HintKey(hint)) + " ";
    return names;
}

// Shares no sentinel with the factory format, and asks for a CR after tracks 1 and 3 instead of
// one after the packet. A reader that kept the factory format therefore differs from it on every
// track and in its CRs.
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

// Keeps the factory sentinels and the CR after the packet, so a right swipe looks like ";40=29?"
// and a CR. Tests use it to tell a track that stays away as asked from one that came although it
// is not output.
FormatSettings OnlyTrack2()
{
    FormatSettings f = FormatSettings::Factory();
    f.outputTrack = {false, true, false};
    return f;
}

// No sentinels at all: a CR after each track bounds it.
FormatSettings CrOnly()
{
    // A default FormatSettings has no sentinels and no CR after the packet, so these three CRs are
    // the whole framing: ExpectedCrCount gives 3 for it.
    FormatSettings f;
    f.outputTrack = {true, true, true};
    f.crAfterTrack = {true, true, true};
    return f;
}

// Turns a fault name from a test table into the faults TypeTestCard takes. The empty name skips
// the lookup and gives a card typed without faults.
SwipeFaults Fault(std::string_view name)
{
    SwipeFaults faults;
    if (!name.empty()) {
        // An EXPECT, because a gtest ASSERT returns without a value and cannot stand in a function
        // that returns one. A misspelt name fails the test here, and the test then goes on with
        // whatever faults hold.
        EXPECT_TRUE(AddSwipeFault(name, faults)) << name;
    }
    return faults;
}

// ---- The simulated test card, with each fault, against the format the reader was sent ----

struct RoundTrip {
    const char* name;
    // Used twice: TypeTestCard types in this format and CheckSwipe judges against it. With the
    // "factory" fault the typing ignores it, which is how a reader that did not take the format is
    // played.
    FormatSettings sent;
    std::string_view fault;
    SwipeVerdict verdict;
    std::vector<SwipeHint> hints;  // exactly these, in this order
};

// A log names the case, not its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Empty, but TEST_P needs a fixture class that carries the parameter type.
class TestCardSwipe : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TestCardSwipe, GivesTheVerdictAndHints)
{
    const RoundTrip& c = GetParam();
    // Typing and checking both start from the same format, so without a fault any difference
    // between the two sides shows up as a verdict other than Matches.
    const auto keys = TypeTestCard(c.sent, Fault(c.fault));
    const SwipeReport report = CheckSwipe(keys, c.sent);
    EXPECT_EQ(report.verdict, c.verdict) << VerdictKey(report.verdict);
    // Compares whole vectors, so a surplus hint or another order fails as well as a missing one.
    EXPECT_EQ(report.hints, c.hints) << HintNames(report);
}

// The rows draw the lines between the verdicts. A factory format kept where the factory format was
// sent changes nothing and matches. A track missing from the card is no fault of the format, and
// on Custom() its CR goes with it, so one CR instead of two still matches. A read error gives
// CannotVerify, since the track's data did not come and the format may well be right.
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

// The prefix makes the suite "Faults/TestCardSwipe". That keeps it apart from the plain TEST cases
// named TestCardSwipe, which use another fixture; gtest does not allow two fixtures in one suite.
// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Faults, TestCardSwipe, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Caps Lock changes the case of the letters that the German layout has already moved, so each
// fault disturbs the evidence for the other. Both hints must still come out; their order is left
// open here.
TEST(TestCardSwipe, CombinedFaultsStillNameTheirCauses)
{
    SwipeFaults faults = Fault("de");
    // Adds to the faults already set, so the card is typed under both at once.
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
    // Index 0 is track 1. All three are given in each row, because a fault in one track often
    // changes what can be said of the next.
    std::array<TrackState, 3> states;
    CrPlacement cr;
    std::vector<SwipeHint> hints;
};

// A log names the case, not its bytes.
void PrintTo(const Typed& c, std::ostream* os) { *os << c.name; }

class TypedSwipe : public ::testing::TestWithParam<Typed> {};

// Unlike the round trips, the input here is written out by hand, so a mistake shared by
// TypeTestCard and CheckSwipe cannot hide.
TEST_P(TypedSwipe, IsJudged)
{
    const Typed& c = GetParam();
    const SwipeReport report = CheckSwipe(Keys(c.typed), c.format);
    EXPECT_EQ(report.verdict, c.verdict) << VerdictKey(report.verdict);
    // Goes on after a failure, so one run shows the state of all three tracks; the message counts
    // them from 1.
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(report.tracks[t].state, c.states[t]) << "track " << t + 1 << ": "
                                                      << TrackStateKey(report.tracks[t].state);
    }
    EXPECT_EQ(report.cr, c.cr) << CrKey(report.cr);
    EXPECT_EQ(report.hints, c.hints) << HintNames(report);
}

// Short names keep a row of kTyped on a line or two. Two pairs are easy to mix up. A is a track
// that did not come in a swipe otherwise understood, while NF is one that cannot be told because
// stray or changed characters came. N is a track typed although it is not output, while X is one
// not output that stayed away, as it should.
constexpr auto P = TrackState::Present;
constexpr auto A = TrackState::Absent;
constexpr auto N = TrackState::NotEnabled;
constexpr auto X = TrackState::NotExpected;
constexpr auto U = TrackState::NotChecked;
constexpr auto NF = TrackState::NotFound;
// Must stand before kTyped, whose rows copy it: objects in one source file are initialized in the
// order they are defined.
const FormatSettings F = FormatSettings::Factory();

// Leaves track 3 out, so a typed "+01=0?" is a track that was not asked for, following two that
// were.
FormatSettings Tracks12()
{
    FormatSettings f = FormatSettings::Factory();
    f.outputTrack = {true, true, false};
    return f;
}

// --cr 12: a CR after tracks 1 and 2, none after the packet.
FormatSettings CrAfter12()
{
    FormatSettings f = FormatSettings::Factory();
    // The factory format sets this CR, so it has to be cleared; otherwise a third CR would be
    // expected at the end.
    f.crAfterPacket = false;
    f.crAfterTrack = {true, true, false};
    return f;
}

// How the CR column comes out for the factory format, which asks for one: none typed is Missing,
// two are Extra, and one in the wrong place, such as "%B40^X^29?\r;40=29?", is Misplaced. A CR
// list counts just the tracks that came, so CrAfter12() with "xxxx" is Right with no CR at all.
// Hints come where a cause can be told: a lone wrong sentinel or CR gives DoesNotMatch with an
// empty list. Input without any track data gives CannotVerify and asks for another swipe.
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
    {"ReaderSuffix", F, U"%B40^X^29?;40=29?#END\r", SwipeVerdict::DoesNotMatch, {P, P, NF}, CrPlacement::Right,
     {SwipeHint::ReaderSuffix}},
    {"TrackThatIsNotOutput", OnlyTrack2(), U"%B40^X^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {N, P, X},
     CrPlacement::Right, {SwipeHint::Replug}},
    {"OtherKeyboardInterleaved", F, U";40=2|9?\r", SwipeVerdict::DoesNotMatch, {A, P, NF}, CrPlacement::Right,
     {SwipeHint::OtherTyping}},
    {"LowerCaseIsCapsLock", F, U"%b40^x^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, NF}, CrPlacement::Right,
     {SwipeHint::CapsLock}},
    {"TurkishSubstitutes", F, U"%B40&X&29:ş40-29:\r", SwipeVerdict::DoesNotMatch, {P, NF, NF}, CrPlacement::Right,
     {SwipeHint::LayoutTurkish}},
    // A CR after every track against the factory format's one after the packet: never "matches".
    {"CrAfterEveryTrack", F, U"%B40^X/Y^29?\r;40=29?\r+01=0?\r", SwipeVerdict::DoesNotMatch, {P, P, P},
     CrPlacement::Extra, {}},
    {"NoTrackAtAll", F, U"xxxx", SwipeVerdict::DoesNotMatch, {NF, NF, NF}, CrPlacement::Missing,
     {SwipeHint::OtherTyping}},
    {"NoTrackAtAllWithCrList", CrAfter12(), U"xxxx", SwipeVerdict::DoesNotMatch, {NF, NF, NF}, CrPlacement::Right,
     {SwipeHint::OtherTyping}},
    // What the factory format types: the reader kept it.
    {"CrListWithOneCr", CrAfter12(), U"%B40^X^29?;40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A},
     CrPlacement::Missing, {SwipeHint::Replug}},
    {"CrListRight", CrAfter12(), U"%B40^X^29?\r;40=29?\r", SwipeVerdict::Matches, {P, P, A}, CrPlacement::Right, {}},
    // Track 1 without its end sentinel takes track 2 into its data: track 2 is not found, not absent.
    {"FoldedTrack", F, U"%B40^X^29;40=29?\r", SwipeVerdict::DoesNotMatch, {P, NF, A}, CrPlacement::Right, {}},
    {"AfterASuffixATrackIsNotFound", F, U";40=29?#END\r", SwipeVerdict::DoesNotMatch, {A, P, NF}, CrPlacement::Right,
     {SwipeHint::ReaderSuffix}},
    // A track not output but typed is "present though not output" whichever tracks are output.
    {"Track3TypedWithTracks12", Tracks12(), U"%B40^X^29?;40=29?+01=0?\r", SwipeVerdict::DoesNotMatch, {P, P, N},
     CrPlacement::Right, {SwipeHint::Replug}},
    {"Track3TypedWithTrack2", OnlyTrack2(), U";40=29?+01=0?\r", SwipeVerdict::DoesNotMatch, {X, P, N},
     CrPlacement::Right, {SwipeHint::Replug}},
    // Lower-case letters alone are no Caps Lock: the digits of track 2 must be digits too.
    {"LowerCaseWithoutDigitsIsNoCapsLock", F, U"%b40^x^29?;&é=29?\r", SwipeVerdict::DoesNotMatch, {P, P, NF},
     CrPlacement::Right, {SwipeHint::LayoutOther}},
    {"UnknownLayout", F, U"%B40^X^29?é40=29?\r", SwipeVerdict::DoesNotMatch, {P, P, A}, CrPlacement::Right,
     {SwipeHint::LayoutOther}},
    {"TooLong", F, U";1234567890123456789012345678901234567890?\r", SwipeVerdict::DoesNotMatch, {A, P, NF},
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

// Covers the counts behind the CR text. Three came where the packet CR alone was asked for, so the
// line says "3 came, 1 asked for"; the placement Extra by itself would not carry these numbers.
TEST(TypedSwipe, TheCrLineSaysWhatCame)
{
    const SwipeReport extra = CheckSwipe(Keys(U"%B40^X^29?\r;40=29?\r+01=0?\r"), F);
    EXPECT_EQ(extra.crsTyped, 3U);
    EXPECT_EQ(extra.crsExpected, 1U);
    EXPECT_EQ(CrLine(extra, Language::English), "extra CR (3 came, 1 asked for)");
    const SwipeReport none = CheckSwipe(Keys(U"xxxx"), F);
    EXPECT_EQ(CrLine(none, Language::English), "CR missing (0 came, 1 asked for)");
    EXPECT_EQ(CrLine(none, Language::Chinese), "缺少回车（收到 0 个，要求 1 个）");
}

TEST(TypedSwipe, ABurstLongerThanAnySwipeIsNotOneSwipe)
{
    // One swipe of 18 keys, repeated until the text holds 5004. Each piece would match by itself,
    // so length is the one reason left to reject the whole.
    std::u32string typed = U"%B40^X^29?;40=29?\r";
    while (typed.size() < 5000) typed += U"%B40^X^29?;40=29?\r";
    const SwipeReport report = CheckSwipe(Keys(typed), F);
    EXPECT_EQ(report.verdict, SwipeVerdict::CannotVerify);
    EXPECT_EQ(report.unverifiable, Unverifiable::TooLong);
    // The hint differs from the SwipeAgain given for an empty swipe: here too much came, not too
    // little.
    EXPECT_EQ(report.hints, std::vector<SwipeHint>{SwipeHint::SwipeAlone});
    EXPECT_EQ(UnverifiableText(report, Language::English), "not one swipe: too long, more than 1024 keys");
    // Up to the limit it is judged as a swipe.
    typed.resize(kMaxSwipeKeys);
    // The cut leaves exactly kMaxSwipeKeys keys, which shows that the limit itself is still
    // allowed. The text now ends in the middle of a swipe, so just the reason is tested and not
    // the verdict.
    EXPECT_NE(CheckSwipe(Keys(typed), F).unverifiable, Unverifiable::TooLong);
}

// Without its "?", track 1 runs on over ";40=29" up to the next "?", because ';' may be data of
// track 1. Track 2 was typed but has no bounds of its own, and the report must say where it went
// instead of calling it absent.
TEST(TypedSwipe, AFoldedTrackNamesWhereItWent)
{
    const SwipeReport report = CheckSwipe(Keys(U"%B40^X^29;40=29?\r"), F);
    ASSERT_EQ(report.tracks[1].state, TrackState::NotFound);
    // Counted from 0, so 0 is the "Track 1" of the text below. The optional must hold a value: an
    // empty one would mean a track not found for another reason.
    EXPECT_EQ(report.tracks[1].foldedInto, std::optional<std::size_t>{0});
    EXPECT_EQ(TrackText(1, report.tracks[1], Language::English),
              "Track 2: not found: its start sentinel came inside Track 1");
    EXPECT_EQ(TrackText(1, report.tracks[1], Language::Chinese), "二轨：未找到：其起始符出现在一轨中");
}

// Both formats have the same unusable sentinel on track 2 and differ in their CRs. Advice to add a
// CR after each track helps the first; the second already has them, so it gets the hint that
// speaks of sentinels alone.
TEST(CheckableFormat, TheSentinelHintNeverAsksForCrsTheFormatHas)
{
    FormatSettings bad = F;
    bad.endSentinel[1] = std::uint8_t{'!'};
    bad.startSentinel[1] = std::uint8_t{'5'};  // a digit: data of track 2
    // Copied after the sentinels are spoiled, so the CR settings are the one difference between
    // the two formats.
    FormatSettings badPerTrack = bad;
    badPerTrack.crAfterPacket = false;
    badPerTrack.crAfterTrack = {true, true, true};
    EXPECT_EQ(CheckSwipe(Keys(U";40=29?\r"), bad).hints, std::vector<SwipeHint>{SwipeHint::ChooseSentinels});
    EXPECT_EQ(CheckSwipe(Keys(U";40=29?\r"), badPerTrack).hints,
              std::vector<SwipeHint>{SwipeHint::ChooseSentinelsOnly});
    EXPECT_EQ(std::string(HintText(SwipeHint::ChooseSentinelsOnly, Language::English)).find("CR"), std::string::npos);
}

// ---- Keyboard layouts: what a US key position gives, and the hint the check gives back ----

// The factory swipe as the reader presses it, typed under LAYOUT with dead keys in FORM.
std::u32string TypedUnderLayout(std::u32string_view us, KeyboardLayout layout, DeadKeyForm form, bool caps = false)
{
    // Starts from the US characters of the keys pressed, since the reader sends key positions and
    // the computer's layout decides what they become.
    std::u32string typed;
    for (const char32_t c : us) {
        // CR passes unchanged, as it is not one of the printable characters the layout tables map.
        char32_t t = c == U'\r' ? c : TypedUnder(layout, c, form);
        // Comes after the layout, as Caps Lock acts on the letter the layout gives: the US key Y
        // is Z under German and then z. Digits and punctuation stay, and letters outside A to Z
        // are left as they are.
        if (caps && t >= U'A' && t <= U'Z') t = t - U'A' + U'a';
        // 0 means that the dead key was swallowed. Nothing reached the text, so no character may
        // stand in its place.
        if (t != 0) typed.push_back(t);
    }
    return typed;
}

TEST(KeyboardLayouts, EveryKeyGivesItsCharacterAndBack)
{
    // The middle column names a key with its shift state by the character it gives on a US
    // keyboard. '?' is Shift and the slash key there, and the same press gives '_' under German.
    const struct {
        KeyboardLayout layout;
        char32_t us;
        char32_t typed;
    } spots[] = {
        {KeyboardLayout::French, U'1', U'&'},     {KeyboardLayout::French, U'!', U'1'},
        {KeyboardLayout::French, U';', U'm'},     {KeyboardLayout::French, U'Q', U'A'},
        {KeyboardLayout::French, U'=', U'='},     {KeyboardLayout::French, U'?', U'§'},
        {KeyboardLayout::Belgian, U'8', U'!'},    {KeyboardLayout::Belgian, U'=', U'-'},
        {KeyboardLayout::Belgian, U'?', U'+'},    {KeyboardLayout::German, U'Y', U'Z'},
        {KeyboardLayout::German, U';', U'ö'},     {KeyboardLayout::German, U'=', U'´'},
        {KeyboardLayout::German, U'?', U'_'},     {KeyboardLayout::SwissGerman, U'$', U'ç'},
        {KeyboardLayout::SwissGerman, U'=', U'^'}, {KeyboardLayout::SwissGerman, U'?', U'_'},
        {KeyboardLayout::Turkish, U'i', U'ı'},    {KeyboardLayout::Turkish, U'?', U':'},
        {KeyboardLayout::Turkish, U';', U'ş'},    {KeyboardLayout::Us, U'%', U'%'},
    };
    for (const auto& spot : spots) {
        // The cast is for the message: C++20 has no stream output for char32_t. The US characters
        // are ASCII, so nothing is lost.
        EXPECT_EQ(TypedUnder(spot.layout, spot.us), spot.typed) << LayoutName(spot.layout) << " " << char(spot.us);
    }
    // The same key in its three forms: the table above expects the spacing accent, here comes the
    // combining one, and next nothing at all.
    EXPECT_EQ(TypedUnder(KeyboardLayout::German, U'=', DeadKeyForm::Combining), U'\u0301');
    EXPECT_EQ(TypedUnder(KeyboardLayout::German, U'=', DeadKeyForm::Swallowed), 0U);
    // A key that is not dead is not touched by the form, so the digit still comes.
    EXPECT_EQ(TypedUnder(KeyboardLayout::German, U'5', DeadKeyForm::Swallowed), U'5');
    // Each table is one way round a permutation: what a key gives leads back to that key.
    for (const KeyboardLayout layout : kOtherLayouts) {
        // The printable ASCII range, from space to '~'. If two keys of a layout gave the same
        // character, one of them could not lead back and would fail here.
        for (char32_t us = 0x20; us < 0x7F; ++us) {
            // Swallowed is left out, because a key that gives 0 cannot be traced back. UsFromTyped
            // is not told the form, so it has to know both the spacing and the combining
            // character.
            for (const DeadKeyForm form : {DeadKeyForm::Spacing, DeadKeyForm::Combining}) {
                EXPECT_EQ(UsFromTyped(layout, TypedUnder(layout, us, form)), us)
                    << LayoutName(layout) << " " << char(us);
            }
        }
        EXPECT_EQ(LayoutFromName(LayoutName(layout)), layout);
    }
}

TEST(KeyboardLayouts, TheCheckNamesTheLayoutFromWhatCame)
{
    // The account number contains all ten digits, so every digit key takes part. The one '='
    // matters too: it is '´' under German and '^' under Swiss German.
    const std::u32string_view swipe = U"%B4000123456789010^CARD/TEST^2912101?;4000123456789010=2912101?\r";
    const struct {
        KeyboardLayout layout;
        SwipeHint hint;
    } layouts[] = {
        {KeyboardLayout::German, SwipeHint::LayoutGerman},   {KeyboardLayout::SwissGerman, SwipeHint::LayoutSwissGerman},
        {KeyboardLayout::French, SwipeHint::LayoutFrench},   {KeyboardLayout::Belgian, SwipeHint::LayoutBelgian},
        {KeyboardLayout::Turkish, SwipeHint::LayoutTurkish},
    };
    for (const auto& l : layouts) {
        for (const DeadKeyForm form : {DeadKeyForm::Spacing, DeadKeyForm::Combining, DeadKeyForm::Swallowed}) {
            const SwipeReport report = CheckSwipe(Keys(TypedUnderLayout(swipe, l.layout, form)), F);
            EXPECT_EQ(report.verdict, SwipeVerdict::DoesNotMatch) << LayoutName(l.layout);
            // Swiss and German differ on the test card only by the dead key at '=': swallowed, it
            // leaves nothing to tell them apart, and German, the first, is named.
            const bool alike = l.layout == KeyboardLayout::SwissGerman && form == DeadKeyForm::Swallowed;
            EXPECT_EQ(report.hints, std::vector<SwipeHint>{alike ? SwipeHint::LayoutGerman : l.hint})
                << LayoutName(l.layout) << " form " << static_cast<int>(form) << ": " << HintNames(report);
        }
        // Spacing form, so that the '=' key still tells Swiss German from German. Caps Lock is
        // expected first and the layout second, so the lower-case letters must not hide the
        // layout.
        const SwipeReport caps =
            CheckSwipe(Keys(TypedUnderLayout(swipe, l.layout, DeadKeyForm::Spacing, true)), F);
        EXPECT_EQ(caps.hints, (std::vector<SwipeHint>{SwipeHint::CapsLock, l.hint})) << HintNames(caps);
    }
}


// ---- Formats that cannot be checked ----

TEST(CheckableFormat, NamesWhyAndWhichTrack)
{
    // Each case changes the factory format. A table of formats made by lambdas stops GCC 12 at
    // -O3 with an internal error; a table of plain changes does not.
    using Change = void (*)(FormatSettings&);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // Change. The track counts from 0 and is 0 where the format can be checked, so it says
    // something just in the other rows.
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
             // The CR takes over the work of the missing end sentinel. The packet CR is dropped so
             // that the one after track 1 is the single CR in the format.
             f.endSentinel[0].reset();
             f.crAfterPacket = false;
             f.crAfterTrack = {true, false, false};
         },
         Unverifiable::No, 0},
        // Track 1's data may begin with ';': it cannot go without a start sentinel before track 2.
        {"NoStartBeforeADataStart", [](FormatSettings& f) { f.startSentinel[0].reset(); },
         Unverifiable::UnmarkedStart, 0},
        {"NoStartBeforeAStartOutsideItsData", [](FormatSettings& f) {
             // Neither '|' nor '~' can be data of track 1, so whatever comes first tells whether
             // track 1 is there, even without a start sentinel of its own.
             f.startSentinel[0].reset();
             f.startSentinel[1] = '|';
             f.startSentinel[2] = '~';
         },
         Unverifiable::No, 0},
        // Track 2 may be missing from the card: track 3's start must end track 1 too.
        {"Track3MustBoundTrack1", [](FormatSettings& f) {
             // With track 2 on the card its '!' would end track 1. On a card without track 2,
             // track 3 would follow directly with no start sentinel, and nothing would show where
             // track 1 stops.
             f.endSentinel[0].reset();
             f.startSentinel[1] = '!';
             f.startSentinel[2].reset();
         },
         Unverifiable::Unbounded, 0},
    };
    for (const auto& c : cases) {
        // A fresh factory format for each row, so that one change cannot leak into the next case.
        FormatSettings format = FormatSettings::Factory();
        c.change(format);
        // Compares reason and track together, so the right reason on the wrong track fails.
        EXPECT_EQ(CheckableFormat(format), std::pair(c.why, c.track)) << c.name;
        if (c.why == Unverifiable::No) continue;
        // The card is typed without faults in the very format that was sent, and the verdict is
        // still CannotVerify: the reason lies in the format, whatever was typed.
        const SwipeReport report = CheckSwipe(TypeTestCard(format, {}), format);
        EXPECT_EQ(report.verdict, SwipeVerdict::CannotVerify) << c.name;
        EXPECT_EQ(report.hints, std::vector{SwipeHint::ChooseSentinels}) << c.name;
        EXPECT_FALSE(UnverifiableText(report, Language::English).empty()) << c.name;
        // No track may be reported as present or absent when the format gives no way to tell.
        for (const TrackVerdict& v : report.tracks) EXPECT_EQ(v.state, U) << c.name;
    }
}

// Formats the fuzz target found the test card not matching in.
TEST(TestCardSwipe, MatchesWhereATrackNotOutputSharesAStart)
{
    // The 'z' that ends track 1 is also the start of tracks 2 and 3. After track 1 and its CR, the
    // next 'z' must count as the start of track 3, the one that is output; taken for track 2 it
    // would be a track typed without being asked for.
    FormatSettings shared;  // track 2, not output, starts like track 3
    shared.startSentinel = {std::uint8_t{'%'}, std::uint8_t{'z'}, std::uint8_t{'z'}};
    shared.endSentinel = {std::uint8_t{'z'}, std::uint8_t{'|'}, std::uint8_t{'?'}};
    shared.outputTrack = {true, false, true};
    shared.crAfterTrack = {true, false, true};
    // Track 1 has no sentinels, so its first typed character is the 'B' of its data, which is also
    // track 3's start. The CR after the packet bounds it.
    FormatSettings dataStart;  // track 3, not output, starts with a character of track 1's data
    dataStart.startSentinel[2] = std::uint8_t{'B'};
    dataStart.outputTrack = {true, false, false};
    dataStart.crAfterPacket = true;
    // Track 2 is typed as bare data. Its first digit must not be read as the start of track 1,
    // which is not output.
    FormatSettings laterData;  // track 1, not output, starts with a digit that begins track 2's data
    laterData.startSentinel = {std::uint8_t{'4'}, std::nullopt, std::nullopt};
    laterData.endSentinel = {std::uint8_t{'/'}, std::nullopt, std::nullopt};
    laterData.outputTrack = {false, true, false};
    for (const FormatSettings& format : {shared, dataStart, laterData}) {
        const SwipeReport report = CheckSwipe(TypeTestCard(format, {}), format);
        EXPECT_EQ(report.verdict, SwipeVerdict::Matches) << HintNames(report);
        // Tests track 2 in all three formats: present in laterData, where it is the one output,
        // and not expected in the others. The verdict alone would not show which track was
        // credited with the data.
        EXPECT_EQ(report.tracks[1].state, format.outputTrack[1] ? P : X);
    }
}

TEST(ExpectedCrCount, CountsTheCrsOfAFullSwipe)
{
    FormatSettings perTrack = CrOnly();
    // The CR after track 2 stays set while the track is switched off, so two of the three count.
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
    // What the account rows follow, for n digits: six stay hidden, then up to four are shown at
    // the end, then up to six at the start. For 13 digits that leaves 4 at the end and 3 at the
    // start; for 8 it leaves 2 at the end; for 6 nothing. The masked text keeps the length and the
    // separators, while names, dates and the leading B turn into stars. A lone E is shown as it
    // is.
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
    // The sentinels and the separator stay readable, and an account of two digits is hidden
    // completely.
    EXPECT_EQ(MaskTrack(1, U";", U"40=2", U"?"), ";**=*?");
    EXPECT_EQ(MaskTrack(1, U"ş", U"4", U":"), "ş*:");  // a layout's punctuation stays
    EXPECT_EQ(MaskTrack(1, U"é", U"4", U"7"), "***");  // what may be a digit of another layout does not
    EXPECT_EQ(MaskTrack(1, U"&", U"4", U"_"), "***");  // AZERTY's 1 and 8
}

TEST(MaskTrack, EveryAccountLengthFrom12To19Digits)
{
    // 19 digits, the longest account in the loop; shorter ones are cut from its front.
    const std::u32string digits = U"4567890123456789012";
    for (std::size_t n = 12; n <= 19; ++n) {
        const std::u32string pan = digits.substr(0, n);
        const std::string masked = MaskTrack(1, U";", pan + U"=2912", U"?");
        // At most the first 6 and the last 4 show, and never fewer than 6 stay hidden.
        const std::size_t first = std::min<std::size_t>(6, n - 10);
        std::string expected = ";" + Utf8FromCodePoints(pan.substr(0, first)) + std::string(n - first - 4, '*') +
                               Utf8FromCodePoints(pan.substr(n - 4)) + "=****?";
        EXPECT_EQ(masked, expected) << n << " digits";
        EXPECT_GE(n - first - 4, 6U);
        // Track 1 the same.
        const std::string masked1 = MaskTrack(0, U"%", U"B" + pan + U"^CARD/TEST^2912", U"?");
        // The length is the '%', the masked B and the leading digits, so the rest of the line is
        // left to the next check.
        EXPECT_EQ(masked1.substr(0, 2 + first), "%*" + Utf8FromCodePoints(pan.substr(0, first))) << n;
        EXPECT_EQ(masked1.find(Utf8FromCodePoints(pan.substr(first, n - first - 4))), std::string::npos) << n;
    }
}

TEST(MaskTrack, TheTestCardsAccountNeverShowsWhateverGoesWrong)
{
    const std::string pan(kTestCardPan);
    // Digits 7 to 12, the part that masking hides in an account of 16. Looking for them catches a
    // mask that shows too much without showing the whole number.
    const std::string middle = pan.substr(6, 6);
    // Faults matter here because a misread track may land in another track's text or lose its
    // separator. Each fault runs against each format, and all three masked texts are searched,
    // whatever the verdict.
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
    // Looks at the vector's own storage, so the check below reads the memory that held the keys.
    // It stays valid because wiping through a span cannot resize or free the vector.
    std::span<const KeyRecord> before(keys.data(), keys.size());
    Wipe(std::span<KeyRecord>(keys));
    EXPECT_TRUE(std::ranges::all_of(before, [](const KeyRecord& k) { return k == KeyRecord{}; }));
    // The overload for a string also leaves it empty, while the one for a span can just overwrite
    // the elements.
    Wipe(text);
    EXPECT_TRUE(text.empty());
}

// ---- The simulated reader types its test card ----

TEST(SimulatedSwipe, TypesInTheFormatLastAcceptedOrTheFactoryFormatBefore)
{
    SimulatedTransport transport(SimulatedFaults{});
    // No format has been sent yet, so the simulated reader types as the factory format does.
    EXPECT_EQ(transport.TypeTestSwipe(), TypeTestCard(F, {}));

    RecordingHost host;
    host.form = Custom();
    ReaderLink link(transport, host, host.Options());
    // Both steps are asserts: if the reader is not found or refuses the format, the swipe would
    // still come in the factory format and the last check would fail for a misleading reason.
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    ASSERT_EQ(link.SendFormat(host.form), Outcome::Done);
    EXPECT_EQ(CheckSwipe(transport.TypeTestSwipe(), Custom()).verdict, SwipeVerdict::Matches);
}

TEST(SimulatedSwipe, NoReaderNoSwipe)
{
    EXPECT_TRUE(SimulatedTransport(*ParseSimulatedFaults("absent")).TypeTestSwipe().empty());
    SimulatedTransport unplugged(*ParseSimulatedFaults("unplug"));
    // Opening has to succeed first, so that the empty swipe comes from the unplug fault and not
    // from a reader that could not be opened.
    ASSERT_TRUE(unplugged.Open(std::string(kSimulatedPath)));
    EXPECT_TRUE(unplugged.TypeTestSwipe().empty());
}

TEST(SimulatedSwipe, FaultsComeFromTheFaultList)
{
    // Each swipe= entry adds to the same set of faults, and other faults may stand in the same
    // list. Track numbers count from 1 in the text and from 0 in the arrays, so no-track3 sets
    // missing[2].
    const auto faults = ParseSimulatedFaults("swipe=factory,swipe=tr,swipe=no-track3,swipe=error-track1,refuse");
    // Stops the test on a parse error, since the lines below read the parsed value.
    ASSERT_TRUE(faults) << faults.error();
    SwipeFaults expected;
    expected.factory = true;
    expected.layout = KeyboardLayout::Turkish;
    expected.missing[2] = true;
    expected.readError[0] = true;
    EXPECT_EQ(faults->swipe, expected);
    EXPECT_TRUE(faults->refuse);

    // The names are strict: an empty name, a track number that is out of range or left out, and
    // upper case are all refused. So is us, although KeyboardLayout has Us: that layout is no
    // fault.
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
        // Counts through the enum by number, so it relies on the hints having values without gaps
        // from 0 and on SwipeAlone being the last. A hint added after SwipeAlone is not covered
        // until this bound moves.
        for (int hint = 0; hint <= static_cast<int>(SwipeHint::SwipeAlone); ++hint) {
            EXPECT_FALSE(HintText(static_cast<SwipeHint>(hint), language).empty()) << hint;
        }
    }
    EXPECT_EQ(VerdictText(SwipeVerdict::Matches, Language::English), "matches");
    // Built by hand so that both sentinel faults stand on one track: the text must name both, the
    // start before the end, and turn index 1 into "Track 2".
    TrackVerdict v;
    v.state = TrackState::Present;
    v.wrongStart = true;
    v.wrongEnd = true;
    EXPECT_EQ(TrackText(1, v, Language::English), "Track 2: present, wrong start sentinel, wrong end sentinel");
    // Looks for the instruction alone, so the words around it can change without breaking the
    // test.
    EXPECT_NE(std::string(HintText(SwipeHint::Replug, Language::English)).find("unplug and replug the reader, then "
                                                                                "swipe again"),
              std::string::npos);
}

}  // namespace
}  // namespace ovrin
