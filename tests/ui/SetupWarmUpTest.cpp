// SPDX-License-Identifier: MIT
// What the intro makes ready for the main window: every caption the window draws, in the font it
// draws it in, in both languages; and the warm-up's steps, which stop when told.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/GlyphWarmUp.h"
#include "ui/SetupWarmUp.h"

namespace ovrin::test {
namespace {

// "font key|text" of every caption the window shows now.
QSet<QString> Shown(const QWidget& dialog)
{
    QSet<QString> shown;
    for (const QWidget* widget : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(widget)) text = group->title();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        if (!text.isEmpty()) shown.insert(widget->font().key() + u'|' + text);
    }
    return shown;
}

class SetupWarmUpTest : public SetupDialogTest {};

TEST_F(SetupWarmUpTest, CoversEveryCaptionInItsFontInBothLanguages)
{
    QSet<QString> warmed;
    for (const WarmText& piece : SetupDialogWarmTexts()) warmed.insert(piece.font.key() + u'|' + piece.text);
    QSet<QString> shown = Shown(*m_dialog);
    Click(ctl::kEnglish);
    shown.unite(Shown(*m_dialog));
    for (const QString& caption : shown) EXPECT_TRUE(warmed.contains(caption)) << caption.toStdString();
}

TEST_F(SetupWarmUpTest, GathersOnItsFirstIdleTurnThenDrawsOneTextATurnUntilDoneOrStopped)
{
    int gathered = 0;
    const auto texts = [&gathered] {
        ++gathered;
        return SetupDialogWarmTexts();
    };
    GlyphWarmUp warmUp(texts);
    EXPECT_EQ(gathered, 0);  // nothing is resolved before the screen is idle
    warmUp.Start();
    EXPECT_EQ(gathered, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(gathered, 1);
    QCoreApplication::processEvents();
    EXPECT_GE(warmUp.Drawn(), 1U);
    EXPECT_FALSE(warmUp.Done());
    warmUp.Stop();
    EXPECT_TRUE(warmUp.Done());
    const std::size_t drawn = warmUp.Drawn();
    QCoreApplication::processEvents();
    EXPECT_EQ(warmUp.Drawn(), drawn);  // stopped means stopped

    GlyphWarmUp all(texts);
    all.Start();
    for (int turn = 0; turn < 100000 && !all.Done(); ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(all.Done());
    EXPECT_EQ(all.Drawn(), SetupDialogWarmTexts().size());
    EXPECT_EQ(gathered, 2);
}

}  // namespace
}  // namespace ovrin::test
