// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace ovrin {

// A font description in the manner of the platform's LOGFONT: the height in logical units
// (negative asks for a character height, positive for a cell height, 0 for the default), a
// weight from 1 to 1000 (400 normal, 700 bold) and a face name of at most 31 characters.
struct LogFont {
    static constexpr int kFaceSize = 32;  // the face-name field, terminator included

    std::int32_t height = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString faceName;

    // Describes a font of the toolkit, as the platform describes its stock fonts.
    static LogFont FromFont(const QFont& font);

    // Stores a face name the way the fixed face-name field does: cut at 31 characters.
    void SetFaceName(const QString& name);

    // The font this description asks for.
    QFont ToFont() const;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace ovrin
