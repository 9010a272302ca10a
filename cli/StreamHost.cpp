// SPDX-License-Identifier: MIT
#include "cli/StreamHost.h"

#include "cli/VisibleText.h"
#include "reader/Messages.h"

namespace ovrin::cli {

StreamHost::StreamHost(std::ostream& err, Language language, bool trace)
    : m_err(err), m_language(language), m_trace(trace)
{
}

Language StreamHost::CurrentLanguage() const { return m_language; }

void StreamHost::SetStatus(const std::string& text)
{
    // A status may carry the reader's own text, such as its version.
    m_err << VisibleText(text) << '\n' << std::flush;
    m_lastText = text;
}

void StreamHost::ShowMessage(const std::string& text, const std::string& title, MessageIcon /*icon*/)
{
    // The window's box titles are English in both languages; the prefix here is the CLI's own.
    std::string prefix = title;
    if (m_language == Language::Chinese) prefix = title == kTitleInformation ? "信息" : "错误";
    m_err << prefix << ": " << VisibleText(text) << '\n' << std::flush;
    m_lastText = text;
}

void StreamHost::ShowDetail(const std::string& detail)
{
    // One line each, whatever the platform's text holds.
    std::string line = detail;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (m_trace) m_err << "# " << VisibleText(line) << '\n' << std::flush;
    m_details.push_back(std::move(line));
}

const std::string& StreamHost::LastText() const { return m_lastText; }
const std::vector<std::string>& StreamHost::Details() const { return m_details; }

}  // namespace ovrin::cli
