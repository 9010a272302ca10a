// SPDX-License-Identifier: MIT
#include "ui/SentinelValidator.h"

namespace ovrin {

QValidator::State SentinelValidator::validate(QString& input, int& /*pos*/) const
{
    for (const QChar c : input) {
        if (c.isSurrogate() || c.category() == QChar::Other_Control) return Invalid;
    }
    // Empty text skips the loop and is accepted too, so a sentinel edit can be cleared.
    return Acceptable;
}

}  // namespace ovrin
