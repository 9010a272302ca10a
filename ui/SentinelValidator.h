// SPDX-License-Identifier: MIT
#pragma once

#include <QValidator>

namespace ovrin {

// Keeps out of a sentinel edit what cannot stand for one character of the reader's code page:
// half of a surrogate pair (all that a length limit of one leaves of a character outside the
// basic plane) and control characters. A pasted longer text is already cut to its first
// character by the edit's length limit; a character that code page 936 lacks goes out as '?'.
class SentinelValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

}  // namespace ovrin
