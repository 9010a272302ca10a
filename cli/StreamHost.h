#pragma once

#include <ostream>
#include <string>

#include "reader/ReaderLink.h"

namespace ovrin::cli {

// The reader link's texts on a stream, one line each: a status as it is, a box as "Title: text".
class StreamHost final : public ReaderHost {
public:
    StreamHost(std::ostream& err, Language language, const FormatSettings& form);

    Language CurrentLanguage() const override;
    FormatSettings ReadForm() const override;
    void SetStatus(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;

    // The last text shown, for a failure's JSON.
    const std::string& LastText() const;

private:
    std::ostream& m_err;
    Language m_language;
    FormatSettings m_form;
    std::string m_lastText;
};

}  // namespace ovrin::cli
