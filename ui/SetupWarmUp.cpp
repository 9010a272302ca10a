// SPDX-License-Identifier: MIT
#include "ui/SetupWarmUp.h"

#include <QApplication>
#include <QSet>
#include <QString>

#include "controls/LogFont.h"
#include "reader/Messages.h"
#include "ui/Captions.h"
#include "ui/SwipeTemplate.h"
#include "ui/SetupTemplate.h"
#include "ui/TemplateFonts.h"

namespace ovrin {
namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's font and its labels' fonts, as the labels' setters make them from it.
std::vector<QFont> SetupDialogFonts()
{
    // Comes before the first font is made, so that the face names below are looked up with the
    // substitutions in place.
    InstallFontSubstitutions();
    const QFont window = TemplateFont(kSetupFace, kSetupPoints);
    LogFont bold = LogFont::FromFont(window);
    bold.height = -12;
    bold.weight = 700;
    LogFont named = LogFont::FromFont(window);
    named.SetFaceName(QStringLiteral("Microsoft Sans Serif"));
    named.height = -12;

    std::vector<QFont> fonts;
    QSet<QString> keys;
    for (const QFont& font : {window, bold.ToFont(), named.ToFont()}) {
        // Fonts with equal keys are kept once, in the order window, bold, named. If the named font
        // equals the window's, the list is {window, bold}; SetupDialogWarmTexts relies on this
        // order when it takes the second entry for the status line.
        if (!keys.contains(font.key())) {
            keys.insert(font.key());
            fonts.push_back(font);
        }
    }
    return fonts;
}

}  // namespace

std::vector<WarmText> SetupDialogWarmTexts()
{
    const std::vector<QFont> fonts = SetupDialogFonts();
    QStringList captions;
    for (const ControlTemplate& control : kSetupTemplate) captions << FromView(control.caption);
    for (const Caption& caption : kChineseCaptions) captions << FromView(caption.text);
    for (const Caption& caption : kEnglishCaptions) captions << FromView(caption.text);
    for (const Caption& caption : {kSwipeButtonChinese, kSwipeButtonEnglish}) captions << FromView(caption.text);
    // Keeps the first of equal captions, so one that stands in both the template and a language
    // table is warmed once, at its earliest place in the order.
    captions.removeDuplicates();
    captions.removeAll(QString());

    std::vector<WarmText> texts;
    for (const QString& caption : captions) {
        // Every caption is paired with every font: 50 captions in 2 fonts give 100 entries.
        for (const QFont& font : fonts) texts.push_back({font, caption});
    }
    // Then the reader's texts, as the status line (the bold label font) and the message boxes show
    // them.
    const QFont status = fonts.size() > 1 ? fonts[1] : fonts[0];
    // The font Qt has registered for message boxes, or the application's font where there is none.
    const QFont box = QApplication::font("QMessageBox");
    // Each message adds four entries, its two languages in two fonts, and not the full set of
    // label fonts. These are not checked for duplicates.
    for (const MessageText& message : kMessageTable) {
        for (const std::string_view text : {message.chinese, message.english}) {
            texts.push_back({status, FromView(text)});
            texts.push_back({box, FromView(text)});
        }
    }
    return texts;
}

}  // namespace ovrin
