// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "reader/Language.h"
#include "reader/SwipeCheck.h"

namespace ovrin {

// The swipe check's words, in the window's and the command line's two languages.
std::string_view VerdictText(SwipeVerdict verdict, Language language);
std::string_view CrText(CrPlacement cr, Language language);
// The CR line's words with what came: "extra CR (3 came, 1 asked for)"
std::string CrLine(const SwipeReport& report, Language language);
std::string_view HintText(SwipeHint hint, Language language);
// "Track 2: present, wrong end sentinel"
std::string TrackText(std::size_t track, const TrackVerdict& verdict, Language language);
// Why the swipe could not be checked; empty when it could.
std::string UnverifiableText(const SwipeReport& report, Language language);
// "Track 2" / "二轨"
std::string TrackName(std::size_t track, Language language);

// Language-neutral names for JSON.
std::string_view VerdictKey(SwipeVerdict verdict);
std::string_view TrackStateKey(TrackState state);
std::string_view CrKey(CrPlacement cr);
std::string_view HintKey(SwipeHint hint);
std::string_view UnverifiableKey(Unverifiable why);

}  // namespace ovrin
