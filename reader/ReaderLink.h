// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reader/FormatSettings.h"
#include "reader/HidTransport.h"
#include "reader/Language.h"

namespace ovrin {

enum class MessageIcon { Error, Information };

// What a face of the program (the window, the CLI, a test) gives the reader link: the language
// of the moment and the places its texts go. Texts are UTF-8.
class ReaderHost {
public:
    virtual ~ReaderHost() = default;
    // Read each time a text is composed.
    virtual Language CurrentLanguage() const = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // A modal box with an OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // Why something failed, in the platform's words (an open refused, a transfer's error, lengths
    // that cannot be had). Never card data. The window shows only its own texts and drops it.
    virtual void ShowDetail(const std::string& /*detail*/) {}
};

// How a command ended, for callers that act on it (the CLI's exit status).
enum class Outcome {
    Done,             // search found the reader, format accepted, version read, disconnect done
    AlreadyConnected,
    NotFound,         // search ended without the reader
    AccessDenied,     // search ended without the reader, and a matching device refused access
    SearchFailed,     // list or detail failure
    NotConnected,
    NoTrack,
    NoReportInfo,     // the reader's report lengths could not be had
    FrameRefused,     // the report is too short for the frame: nothing written
    Refused,          // the reader answered 'N'
    NoVerdict,
    TransferFailed,   // a write or read timed out or failed
};

struct ReaderLinkOptions {
    std::chrono::milliseconds transferLimit{1000};
    std::chrono::milliseconds findPause{200};
    // Stands in for the pause in tests.
    std::function<void(std::chrono::milliseconds)> sleep;
};

// Finds, opens and closes the reader and runs its commands. Owns the open reader.
class ReaderLink {
public:
    ReaderLink(HidTransport& transport, ReaderHost& host, ReaderLinkOptions options = {});
    ~ReaderLink();
    ReaderLink(const ReaderLink&) = delete;
    ReaderLink& operator=(const ReaderLink&) = delete;

    bool IsConnected() const;

    // The caller reads the format (the window from its form) and hands it in; nothing is read
    // back from the host during a command. Reading the version checks the format for a track,
    // as the window's Get Version does, although its query carries none.
    Outcome Find(const FormatSettings& format);  // search and open, pause, then ReadVersion
    Outcome Disconnect();
    Outcome SendFormat(const FormatSettings& format);
    Outcome ReadVersion(const FormatSettings& format);

    // The last report written and the last version text read, for callers that print them.
    const std::vector<std::uint8_t>& LastWritten() const;
    const std::string& LastVersion() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ovrin
