// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "reader/ReaderLink.h"

namespace ovrin::testing {

// The reader link's texts in English, one line each: a status as it is, a box as "Title: text".
class LinesHost final : public ReaderHost {
public:
    Language CurrentLanguage() const override { return Language::English; }
    void SetStatus(const std::string& text) override { lines.push_back(text); }
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon) override
    {
        lines.push_back(title + ": " + text);
    }
    std::vector<std::string> lines;
};

}  // namespace ovrin::testing
