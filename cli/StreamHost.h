// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "reader/ReaderLink.h"

namespace ovrin::cli {

// The reader link's texts on a stream, one line each: a status as it is, a box as "Title: text".
class StreamHost final : public ReaderHost {
public:
    // With trace, each detail goes on err as a "# " line as it comes.
    StreamHost(std::ostream& err, Language language, bool trace = false);

    Language CurrentLanguage() const override;
    void SetStatus(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void ShowDetail(const std::string& detail) override;

    // The last text shown, for a failure's JSON.
    const std::string& LastText() const;
    // Every detail so far, for a failure's JSON.
    const std::vector<std::string>& Details() const;

private:
    std::ostream& m_err;
    Language m_language;
    bool m_trace;
    std::string m_lastText;
    std::vector<std::string> m_details;
};

}  // namespace ovrin::cli
