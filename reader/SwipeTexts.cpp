// SPDX-License-Identifier: MIT
#include "reader/SwipeTexts.h"

#include <array>

#include "reader/SwipeBurst.h"

namespace ovrin {

namespace {

// Turns the results of a swipe check into wording for people, in Chinese or English, and into
// short keys that are the same in both languages. Wording tied to an enum sits in a table indexed
// by the enumerator's value: Pick finds the pair of texts and In chooses the language. CrLine,
// TrackText and UnverifiableText build longer strings around such wording, adding counts and track
// names. The tables and key lists depend on the order of the enumerators in SwipeCheck.h, so a
// change there must be repeated here. No changeable state is kept, so calls may come in any order.
struct Words {
    std::string_view chinese;
    std::string_view english;
    // Any value other than English gives the Chinese text.
    std::string_view In(Language language) const { return language == Language::English ? english : chinese; }
};

// The table must list its entries in enumerator order: swapped entries still compile and give the
// wrong text. A value past the end makes at() throw std::out_of_range. Too few entries also
// compile, since std::array fills the rest with empty texts. The reference returned is to the
// table itself, so pass only tables that outlive its use.
template <typename Enum, std::size_t N>
const Words& Pick(const std::array<Words, N>& table, Enum value)
{
    return table.at(static_cast<std::size_t>(value));
}

// Indexed by SwipeVerdict.
constexpr std::array<Words, 3> kVerdicts{{
    {"匹配", "matches"},
    {"不匹配", "does not match"},
    {"无法验证", "cannot verify"},
}};

// Indexed by TrackState.
constexpr std::array<Words, 7> kStates{{
    {"不输出", "not output"},
    {"无数据（卡上没有此轨道）", "absent (not on the card)"},
    {"有数据", "present"},
    {"读取错误（E）", "read error (E)"},
    {"未选择输出却有数据", "present though not output"},
    {"未检查", "not checked"},
    {"在输入内容中未找到（不一定是卡上没有）", "not found among what was typed (not necessarily absent from the card)"},
}};

// These four stand outside the state table because they can occur together and beside a state:
// TrackText appends one for each flag that is set.
constexpr Words kWrongStart{"起始符不对", "wrong start sentinel"};
constexpr Words kWrongEnd{"结束符不对", "wrong end sentinel"};
constexpr Words kForeign{"含有本轨道字符集以外的字符", "characters outside the track's set"};
constexpr Words kTooLong{"过长", "too long"};

// Indexed by CrPlacement.
constexpr std::array<Words, 4> kCrs{{
    {"回车位置正确", "CR where it was asked for"},
    {"缺少回车", "CR missing"},
    {"多余的回车", "extra CR"},
    {"回车位置不对", "CR in the wrong place"},
}};

// Indexed by SwipeHint.
constexpr std::array<Words, 16> kHints{{
    {"大写锁定似乎已打开：请关闭后重新刷卡。", "Caps Lock seems to be on: turn it off and swipe again."},
    {"键盘布局似乎是德语：读卡器按美式键位输入，请切换到美式键盘布局后重新刷卡。",
     "The keyboard layout seems to be German: the reader presses US key positions. Switch to a US layout "
     "and swipe again."},
    {"键盘布局似乎是土耳其语：读卡器按美式键位输入，请切换到美式键盘布局后重新刷卡。",
     "The keyboard layout seems to be Turkish: the reader presses US key positions. Switch to a US layout "
     "and swipe again."},
    {"输入了非美式键盘布局的字符：请切换到美式键盘布局后重新刷卡。",
     "Characters of a non-US keyboard layout were typed: switch to a US layout and swipe again."},
    {"第一个轨道之前有多余字符：读卡器可能设置了自己的前缀。",
     "Characters came before the first track: the reader may add a prefix of its own."},
    {"最后一个轨道之后有多余字符：读卡器可能设置了自己的后缀。",
     "Characters came after the last track: the reader may add a suffix of its own."},
    {"有轨道输出为“E”：该轨道没有读出。请匀速重新刷卡。",
     "A track was typed as 'E': the reader could not read it. Swipe again, steadily."},
    {"刷卡输出的是出厂格式，而不是所发送的格式：请拔下读卡器再插上，然后重新刷卡。",
     "The swipe shows the factory format, not the one sent: unplug and replug the reader, then swipe again."},
    {"发现读卡器不会输出的字符：刷卡时是否有人用其他键盘打字？请重新刷卡，期间不要打字。",
     "Characters no reader types were found: was another keyboard used during the swipe? Swipe again "
     "without typing."},
    {"未读到卡数据：请重新刷卡。", "No card data was read: swipe again."},
    {"请选择各轨道数据字符以外的起始符和结束符，或在每个轨道后加回车，以便区分各个轨道。",
     "Choose start and end sentinels outside the tracks' characters, or a CR after each track, so that "
     "each track can be told apart."},
    {"键盘布局似乎是瑞士德语：读卡器按美式键位输入，请切换到美式键盘布局后重新刷卡。",
     "The keyboard layout seems to be Swiss German: the reader presses US key positions. Switch to a US "
     "layout and swipe again."},
    {"键盘布局似乎是法语（AZERTY）：读卡器按美式键位输入，请切换到美式键盘布局后重新刷卡。",
     "The keyboard layout seems to be French (AZERTY): the reader presses US key positions. Switch to a "
     "US layout and swipe again."},
    {"键盘布局似乎是比利时（AZERTY）：读卡器按美式键位输入，请切换到美式键盘布局后重新刷卡。",
     "The keyboard layout seems to be Belgian (AZERTY): the reader presses US key positions. Switch to a "
     "US layout and swipe again."},
    {"请选择各轨道数据字符以外的起始符和结束符，以便区分各个轨道。",
     "Choose start and end sentinels outside the tracks' characters, so that each track can be told apart."},
    {"按键多于任何一次刷卡：刷卡时是否有人用其他键盘打字，或连续刷了几次？请只刷一次卡，期间不要打字。",
     "More keys came than one swipe holds: was another keyboard used, or were several cards swiped? "
     "Swipe once, without typing."},
}};

// Indexed from 0, as tracks are elsewhere; the English names are built from the number instead.
constexpr std::array<std::string_view, 3> kChineseTracks = {"一轨", "二轨", "三轨"};

}  // namespace

// The view points into a string literal, so it stays valid after the call; the same holds for
// CrText and HintText.
std::string_view VerdictText(SwipeVerdict verdict, Language language)
{
    return Pick(kVerdicts, verdict).In(language);
}
std::string_view CrText(CrPlacement cr, Language language)
{
    return Pick(kCrs, cr).In(language);
}

// Puts the counts after the placement wording. With Missing, 1 typed and 3 expected, English gives
// "CR missing (1 came, 3 asked for)". The counts are shown for Right too.
std::string CrLine(const SwipeReport& report, Language language)
{
    std::string text(CrText(report.cr, language));
    const std::string typed = std::to_string(report.crsTyped);
    const std::string asked = std::to_string(report.crsExpected);
    if (language == Language::English) {
        text += " (" + typed + " came, " + asked + " asked for)";
    } else {
        text += "（收到 " + typed + " 个，要求 " + asked + " 个）";
    }
    return text;
}
std::string_view HintText(SwipeHint hint, Language language)
{
    return Pick(kHints, hint).In(language);
}

// Takes an index from 0 to 2 and shows it counted from 1: index 1 gives "Track 2" or "二轨". The
// Chinese lookup throws for a larger index.
std::string TrackName(std::size_t track, Language language)
{
    if (language == Language::Chinese) return std::string(kChineseTracks.at(track));
    return "Track " + std::to_string(track + 1);
}

// Joins the track name, its state and then any flags into one line. Index 1 with Present, wrongEnd
// and tooLong gives "Track 2: present, wrong end sentinel, too long". The masked data is not part
// of the text.
std::string TrackText(std::size_t track, const TrackVerdict& verdict, Language language)
{
    const std::string_view comma = language == Language::English ? ", " : "，";
    std::string text = TrackName(track, language) + (language == Language::English ? ": " : "：");
    // NotFound without foldedInto takes the table's more general wording below, and the optional
    // is read only after it is known to hold a value. Index 2 folded into index 0 reads "Track 3:
    // not found: its start sentinel came inside Track 1".
    if (verdict.state == TrackState::NotFound && verdict.foldedInto) {
        // Its start sentinel came inside an earlier track: the likely cause.
        const std::string into = TrackName(*verdict.foldedInto, language);
        text += language == Language::English ? "not found: its start sentinel came inside " + into
                                              : "未找到：其起始符出现在" + into + "中";
    } else {
        text += Pick(kStates, verdict.state).In(language);
    }
    // The order of the pairs is the order of the remarks in the text. Every pair has the same
    // type, bool and Words, which the braced list needs in order to be looped over.
    for (const auto& [flag, words] :
         {std::pair{verdict.wrongStart, kWrongStart}, std::pair{verdict.wrongEnd, kWrongEnd},
          std::pair{verdict.foreign, kForeign}, std::pair{verdict.tooLong, kTooLong}}) {
        if (!flag) continue;
        text += comma;
        text += words.In(language);
    }
    return text;
}

// Only the four reasons that concern the format name problemTrack; the others ignore it. The name
// is built before the switch in every case, so problemTrack must be a valid index even then; its
// default of 0 is.
std::string UnverifiableText(const SwipeReport& report, Language language)
{
    const bool en = language == Language::English;
    const std::string track = TrackName(report.problemTrack, language);
    switch (report.unverifiable) {
        case Unverifiable::No:
            // A format and swipe that could be checked give an empty string, so there is nothing
            // to show.
            return {};
        case Unverifiable::SentinelIsData:
            return en ? "a sentinel of " + track + " is also a data character of that track"
                      : track + "的起始符或结束符同时也是该轨道的数据字符";
        case Unverifiable::SentinelUntypable:
            return en ? "a sentinel of " + track + " is no character a key types"
                      : track + "的起始符或结束符不是键盘能输入的字符";
        case Unverifiable::Unbounded:
            return en ? "nothing marks where " + track + " ends and the next track begins"
                      : "无法判断" + track + "在哪里结束、下一个轨道从哪里开始";
        case Unverifiable::UnmarkedStart:
            return en ? track + " has no start sentinel, and its data may begin with a later track's start sentinel"
                      : track + "没有起始符，而其数据可能以后面轨道的起始符开头";
        case Unverifiable::NothingRead:
            return en ? "no track was read" : "没有读到任何轨道";
        case Unverifiable::ReadError:
            return en ? "a track could not be read" : "有轨道没有读出";
        case Unverifiable::TooLong:
            // The number comes from the constant, so the message follows a change of the limit.
            return en ? "not one swipe: too long, more than " + std::to_string(kMaxSwipeKeys) + " keys"
                      : "不是一次刷卡：过长，超过 " + std::to_string(kMaxSwipeKeys) + " 个按键";
    }
    // Reached only by a value that is no enumerator. The switch has no default label, which lets
    // compilers warn when a new reason has no case.
    return {};
}

// The array is local, but its views point at string literals, so the returned copy stays valid.
// The other key functions rely on the same.
std::string_view VerdictKey(SwipeVerdict verdict)
{
    constexpr std::array<std::string_view, 3> keys = {"matches", "does-not-match", "cannot-verify"};
    return keys.at(static_cast<std::size_t>(verdict));
}

// Two keys are easy to confuse: NotExpected gives "not-output", while NotEnabled, a track typed
// although not output, gives "not-enabled".
std::string_view TrackStateKey(TrackState state)
{
    constexpr std::array<std::string_view, 7> keys = {"not-output",  "absent",      "present",  "read-error",
                                                      "not-enabled", "not-checked", "not-found"};
    return keys.at(static_cast<std::size_t>(state));
}

std::string_view CrKey(CrPlacement cr)
{
    constexpr std::array<std::string_view, 4> keys = {"right", "missing", "extra", "misplaced"};
    return keys.at(static_cast<std::size_t>(cr));
}

// The order is that of SwipeHint, not by topic: LayoutSwissGerman has value 11, so "layout-ch"
// stands after "choose-sentinels", apart from the first layout keys.
std::string_view HintKey(SwipeHint hint)
{
    constexpr std::array<std::string_view, 16> keys = {
        "caps-lock",  "layout-de",        "layout-tr",   "layout-other", "reader-prefix",
        "reader-suffix", "read-error",    "replug",      "other-typing", "swipe-again",
        "choose-sentinels", "layout-ch",  "layout-fr",   "layout-be",    "choose-sentinels-only",
        "swipe-alone"};
    return keys.at(static_cast<std::size_t>(hint));
}

// Keys are distinct only within one function: "read-error" is also a key of TrackStateKey and
// HintKey, so a key needs its kind beside it to be understood.
std::string_view UnverifiableKey(Unverifiable why)
{
    constexpr std::array<std::string_view, 8> keys = {"",
                                                      "sentinel-is-data",
                                                      "sentinel-untypable",
                                                      "unbounded",
                                                      "unmarked-start",
                                                      "nothing-read",
                                                      "read-error",
                                                      "too-long"};
    return keys.at(static_cast<std::size_t>(why));
}

}  // namespace ovrin
