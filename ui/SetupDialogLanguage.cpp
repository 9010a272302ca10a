// SPDX-License-Identifier: MIT
// The two interface languages of the main settings window.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "ui/AccessibleTexts.h"
#include "ui/Captions.h"
#include "ui/Language.h"
#include "ui/SetupDialog.h"
#include "ui/SwipeTemplate.h"

namespace ovrin {

// A call that finds the button unchecked never changes the language: it puts the Chinese captions
// back while g_bEnglish is still 0, and does nothing once OnEnglish has set it to 1.
void CSetupDialog::OnChinese()
{
    if (IsChecked(ctl::kChinese)) {
        g_bEnglish = 0;
        ApplyCaptions(false);
    } else if (g_bEnglish == 0) {
        ApplyCaptions(false);
    }
}

void CSetupDialog::OnEnglish()
{
    if (IsChecked(ctl::kEnglish)) {
        g_bEnglish = 1;
        ApplyCaptions(true);
    } else if (g_bEnglish == 1) {
        ApplyCaptions(true);
    }
}

Language CSetupDialog::CurrentLanguage() const
{
    return g_bEnglish ? Language::English : Language::Chinese;
}

// Leaves g_bEnglish alone, so a caller sets that first or CurrentLanguage will disagree with the
// captions. The accessible texts come after the captions because two of them are read back from
// labels set here.
void CSetupDialog::ApplyCaptions(bool english)
{
    for (const Caption& caption : english ? kEnglishCaptions : kChineseCaptions) {
        const QString text = QString::fromUtf8(caption.text.data(), static_cast<qsizetype>(caption.text.size()));
        if (caption.id == kWindowTitle) {
            setWindowTitle(text);
        } else {
            SetDlgItemText(caption.id, text);
        }
    }
    // CreateSwipeButton makes this button apart from the window's template, and its caption is
    // kept outside the two tables too, so the loop above does not set it.
    const Caption& swipe = english ? kSwipeButtonEnglish : kSwipeButtonChinese;
    SetDlgItemText(swipe.id, QString::fromUtf8(swipe.text.data(), static_cast<qsizetype>(swipe.text.size())));
    ApplyAccessibleTexts(english);
    LevelStatusWithCaption();
}

// The status line is named by its caption and the guide frame by its label; the edits, which
// have none, by their track and sentinel.
void CSetupDialog::ApplyAccessibleTexts(bool english)
{
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    for (const AccessibleText& entry : kAccessibleTexts) {
        // The result is used unchecked: each id in the table must belong to a control that exists
        // by now.
        QWidget* item = Item(entry.id);
        item->setAccessibleName(text(english ? entry.englishName : entry.chineseName));
        item->setAccessibleDescription(text(english ? entry.englishDescription : entry.chineseDescription));
    }
    m_lblStatus.setAccessibleName(static_cast<QLabel*>(Item(ctl::kStatusCaption))->text());
    m_guideFrame->setAccessibleName(m_lblGuide.text());
}

// Picks the setter by the widget's class, as a group box has a title and not a text. An id without
// a widget changes nothing, since qobject_cast passes null through.
void CSetupDialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* item = Item(id);
    if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(item)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(text);
        if (id == ctl::kGuide) FitGuideCaption();
    }
}

}  // namespace ovrin
