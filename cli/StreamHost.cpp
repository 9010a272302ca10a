#include "cli/StreamHost.h"

#include "cli/VisibleText.h"

namespace ovrin::cli {

StreamHost::StreamHost(std::ostream& err, Language language, const FormatSettings& form)
    : m_err(err), m_language(language), m_form(form)
{
}

Language StreamHost::CurrentLanguage() const { return m_language; }

FormatSettings StreamHost::ReadForm() const { return m_form; }

void StreamHost::SetStatus(const std::string& text)
{
    // A status may carry the reader's own text, such as its version.
    m_err << VisibleText(text) << '\n' << std::flush;
    m_lastText = text;
}

void StreamHost::ShowMessage(const std::string& text, const std::string& title, MessageIcon /*icon*/)
{
    m_err << title << ": " << VisibleText(text) << '\n' << std::flush;
    m_lastText = text;
}

const std::string& StreamHost::LastText() const { return m_lastText; }

}  // namespace ovrin::cli
