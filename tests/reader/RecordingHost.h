// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "reader/ReaderLink.h"

namespace ovrin {

// Stands in for the user interface behind a ReaderLink and turns what it shows into values that a
// test can compare. Statuses and boxes arrive through the ReaderHost overrides and pauses through
// the sleep option, and all three are appended to one list, so their order relative to each other
// is kept. The helper functions build the expected entries in the same form, and the printers make
// a mismatch readable.
inline void PrintTo(Language language, std::ostream* out)
{
    *out << (language == Language::English ? "English" : "Chinese");
}

}  // namespace ovrin

namespace ovrin::test {

// One thing the reader link showed: a status text, a message box, or (from the options) a pause.
struct Shown {
    enum class Kind { Status, Box, Pause } kind = Kind::Status;
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Error;

    // Compares all four fields, so Status and Pause fill the ones they do not use with the same
    // fixed values on both sides of a comparison.
    friend bool operator==(const Shown&, const Shown&) = default;
};

inline Shown Status(std::string text) { return {Shown::Kind::Status, std::move(text), {}, MessageIcon::Error}; }
inline Shown Box(std::string text, std::string title, MessageIcon icon)
{
    return {Shown::Kind::Box, std::move(text), std::move(title), icon};
}
inline Shown ErrorBox(std::string text) { return Box(std::move(text), "Error", MessageIcon::Error); }
// Differs from ErrorBox only in the capitals of the title, which the comparison does notice.
inline Shown ErrorUpperBox(std::string text) { return Box(std::move(text), "ERROR", MessageIcon::Error); }
inline Shown InfoBox(std::string text) { return Box(std::move(text), "Information", MessageIcon::Information); }
inline Shown Pause() { return {Shown::Kind::Pause, {}, {}, MessageIcon::Error}; }

inline std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    switch (shown.kind) {
    case Shown::Kind::Status: return out << "Status(\"" << shown.text << "\")";
    case Shown::Kind::Pause: return out << "Pause";
    case Shown::Kind::Box:
        return out << "Box(\"" << shown.text << "\", \"" << shown.title << "\", "
                   << (shown.icon == MessageIcon::Error ? "error" : "information") << ")";
    }
    return out;
}

// Records every text and box in order; the language and the form (what the test hands the
// link's commands) are set by the test.
class RecordingHost final : public ReaderHost {
public:
    Language language = Language::English;
    FormatSettings form = FormatSettings::Factory();
    std::vector<Shown> shown;
    bool flipLanguageAfterEachText = false;

    Language CurrentLanguage() const override { return language; }
    void SetStatus(const std::string& text) override
    {
        shown.push_back(Status(text));
        Flip();
    }
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override
    {
        shown.push_back(Box(text, title, icon));
        Flip();
    }

    ReaderLinkOptions Options()
    {
        ReaderLinkOptions options;
        // Records the pause instead of sleeping, so tests do not wait. The lambda holds a pointer
        // to this host, which must therefore outlive the link given these options and stay at its
        // address.
        options.sleep = [this](std::chrono::milliseconds pause) {
            pauses.push_back(pause);
            shown.push_back(Pause());
        };
        return options;
    }
    std::vector<std::chrono::milliseconds> pauses;

private:
    // Called after the entry is stored, so a switch affects only texts chosen later: starting in
    // English, the link sees Chinese after one text and English again after two.
    void Flip()
    {
        if (flipLanguageAfterEachText) {
            language = language == Language::English ? Language::Chinese : Language::English;
        }
    }
};

}  // namespace ovrin::test
