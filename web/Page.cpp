// SPDX-License-Identifier: MIT
// The page's way into the core: the reader link over WebHID, the texts of both languages, the
// form's one-byte sentinels and the swipe check, as plain C calls for page.js.
#include <emscripten.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/SwipeCommand.h"
#include "cli/TraceTransport.h"
#include "reader/Cp936.h"
#include "reader/FormatSettings.h"
#include "reader/KeyRecord.h"
#include "reader/Messages.h"
#include "reader/ReaderLink.h"
#include "reader/SwipeBurst.h"
#include "reader/SwipeCheck.h"
#include "reader/SwipeTexts.h"
#include "reader/web/BrowserRule.h"
#include "ui/Captions.h"
#include "web/WebHidTransport.h"

// clang-format off
EM_JS(void, ovrin_page_status, (const char* text), {
    globalThis.ovrinPage.status(UTF8ToString(text));
});
EM_ASYNC_JS(void, ovrin_page_message, (const char* text, const char* title, int error), {
    await globalThis.ovrinPage.message(UTF8ToString(text), UTF8ToString(title), error !== 0);
});
EM_JS(void, ovrin_page_trace, (const char* line), {
    globalThis.ovrinPage.trace(UTF8ToString(line));
});
// clang-format on

namespace {

using namespace ovrin;

// Hands the trace to the page a line at a time.
class LineBuffer final : public std::streambuf {
protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            ovrin_page_trace(m_line.c_str());
            m_line.clear();
        } else {
            m_line += static_cast<char>(c);
        }
        return c;
    }

private:
    std::string m_line;
};

class PageHost final : public ReaderHost {
public:
    Language language = Language::Chinese;

    Language CurrentLanguage() const override { return language; }

    void SetStatus(const std::string& text) override
    {
        // WebHID gives no device version number; the found text says so instead of a made-up 0.
        if (text == FoundText(0, language)) {
            std::string unknown(Text(MessageId::FindFound, language));
            unknown.replace(unknown.find("%X"), 2, "?");
            ovrin_page_status(unknown.c_str());
            return;
        }
        ovrin_page_status(text.c_str());
    }

    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override
    {
        ovrin_page_message(text.c_str(), title.c_str(), icon == MessageIcon::Error ? 1 : 0);
    }

    // As the CLI writes it: "# " and the platform's words.
    void ShowDetail(const std::string& detail) override { ovrin_page_trace(("# " + detail).c_str()); }
};

struct Page {
    PageHost host;
    web::WebHidTransport webHid;
    LineBuffer traceBuffer;
    std::ostream traceStream{&traceBuffer};
    cli::TraceTransport traced{webHid, traceStream};
    ReaderLink link{traced, host};
    FormatSettings format = FormatSettings::Factory();
    std::vector<KeyRecord> keys;
    std::string returned;
};

Page& ThePage()
{
    static Page page;
    return page;
}

const char* Returned(std::string text)
{
    ThePage().returned = std::move(text);
    return ThePage().returned.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ovrin_set_language(int english)
{
    ThePage().host.language = english ? Language::English : Language::Chinese;
}

EMSCRIPTEN_KEEPALIVE void ovrin_set_udev(int hasUdev)
{
    SetBrowserMachineHasUdev(hasUdev != 0);
}

// The caption of row ROW (0-based, the window title last) in the language; "" past the end.
EMSCRIPTEN_KEEPALIVE const char* ovrin_caption(int english, int row)
{
    const auto& table = english ? kEnglishCaptions : kChineseCaptions;
    if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return Returned({});
    return Returned(std::string(table[static_cast<std::size_t>(row)].text));
}

EMSCRIPTEN_KEEPALIVE int ovrin_caption_id(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= kChineseCaptions.size()) return -1;
    return kChineseCaptions[static_cast<std::size_t>(row)].id;
}

// The byte a sentinel edit's text sends: its first character's first code page 936 byte, -1 for
// an empty edit.
EMSCRIPTEN_KEEPALIVE int ovrin_sentinel_byte(const char* utf8)
{
    const auto byte = FirstCp936Byte(utf8);
    return byte ? *byte : -1;
}

// The form as the next command reads it: sentinels as bytes (-1: none), tracks and per-track CRs
// as bit masks (bit 0 is track 1).
EMSCRIPTEN_KEEPALIVE void ovrin_set_format(int s1, int e1, int s2, int e2, int s3, int e3, int tracks, int crTracks,
                                           int crPacket)
{
    FormatSettings f;
    const int starts[3] = {s1, s2, s3};
    const int ends[3] = {e1, e2, e3};
    for (std::size_t t = 0; t < 3; ++t) {
        if (starts[t] >= 0) f.startSentinel[t] = static_cast<std::uint8_t>(starts[t]);
        if (ends[t] >= 0) f.endSentinel[t] = static_cast<std::uint8_t>(ends[t]);
        f.outputTrack[t] = (tracks >> t) & 1;
        f.crAfterTrack[t] = (crTracks >> t) & 1;
    }
    f.crAfterPacket = crPacket != 0;
    ThePage().format = f;
}

EMSCRIPTEN_KEEPALIVE int ovrin_find()
{
    return static_cast<int>(ThePage().link.Find(ThePage().format));
}
EMSCRIPTEN_KEEPALIVE int ovrin_disconnect()
{
    return static_cast<int>(ThePage().link.Disconnect());
}
EMSCRIPTEN_KEEPALIVE int ovrin_set_device()
{
    return static_cast<int>(ThePage().link.SendFormat(ThePage().format));
}
EMSCRIPTEN_KEEPALIVE int ovrin_get_version()
{
    return static_cast<int>(ThePage().link.ReadVersion(ThePage().format));
}
EMSCRIPTEN_KEEPALIVE int ovrin_connected()
{
    return ThePage().link.IsConnected() ? 1 : 0;
}

// The swipe check: keys come one by one, the check answers with its lines of text and forgets
// the keys. Nothing of the swipe is kept.
// The swipe ends as in the window and on the command line: at the first quiet gap after the
// last key, never at a CR.
EMSCRIPTEN_KEEPALIVE int ovrin_swipe_quiet_gap_ms()
{
    return static_cast<int>(kSwipeQuietGap.count());
}
EMSCRIPTEN_KEEPALIVE int ovrin_swipe_first_key_ms()
{
    return static_cast<int>(kSwipeFirstKeyLimit.count());
}
EMSCRIPTEN_KEEPALIVE void ovrin_swipe_key(int character, int cr, int milliseconds)
{
    ThePage().keys.push_back(KeyRecord{cr ? U'\0' : static_cast<char32_t>(character), cr != 0,
                                       std::chrono::milliseconds(milliseconds)});
}
EMSCRIPTEN_KEEPALIVE void ovrin_swipe_forget()
{
    Wipe(ThePage().keys);
}
// The verdict key on the first line, then the lines the CLI's swipe check prints, in the
// language, with each track masked. The keys are wiped once checked.
EMSCRIPTEN_KEEPALIVE const char* ovrin_swipe_check()
{
    Page& page = ThePage();
    const SwipeReport report = CheckSwipe(page.keys, page.format);
    Wipe(page.keys);
    std::ostringstream out;
    out << VerdictKey(report.verdict) << '\n';
    cli::PrintSwipeReport(report, page.host.language, false, true, out);
    return Returned(out.str());
}

}  // extern "C"
