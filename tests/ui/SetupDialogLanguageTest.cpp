// SPDX-License-Identifier: MIT
// The two interface languages: the captions in their order, the title, and what switching leaves
// alone.
#include <QGroupBox>
#include <QLabel>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/Captions.h"

namespace ovrin::test {
namespace {

// Drives the language radio buttons of a live dialog and reads the result back from its widgets. A
// test clicks a language, then ExpectCaptions walks a caption table and compares each entry with
// what the window shows, going through CaptionOf for controls. Snapshot records the edits, boxes
// and status line, so a test can compare the form before and after a switch. A snapshot has to be
// taken after the form has been changed and before the language click.
class SetupLanguageTest : public SetupDialogTest {
protected:
    QString CaptionOf(int id) const
    {
        QWidget* item = Item(id);
        // The kind of widget decides where its caption lives. A group box is no QAbstractButton,
        // so it falls through to its title, and an id that reaches the last line must name a
        // QLabel because the cast result is used at once.
        if (auto* button = qobject_cast<QAbstractButton*>(item)) return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(item)) return group->title();
        return qobject_cast<QLabel*>(item)->text();
    }

    // Both language tables share this array type, so a table with a different number of entries
    // does not compile. The checks do not stop at a mismatch, and one run reports each wrong
    // caption with its control id.
    void ExpectCaptions(const std::array<Caption, 22>& table)
    {
        for (const Caption& caption : table) {
            // The length is passed along, so the text needs no terminating null.
            const QString expected = QString::fromUtf8(caption.text.data(), qsizetype(caption.text.size()));
            // The title sits in the table under an id of its own but belongs to the window, so it
            // must not reach CaptionOf.
            const QString shown = caption.id == kWindowTitle ? m_dialog->windowTitle() : CaptionOf(caption.id);
            EXPECT_EQ(shown, expected) << "control " << caption.id;
        }
    }

    // The widgets' own state, all that a language switch must leave as it is.
    struct FormSnapshot {
        std::vector<QString> edits;
        std::vector<std::pair<bool, bool>> boxes;  // checked, enabled
        QString status;
        // The defaulted comparison covers each field, so one added later is compared without
        // further work.
        friend bool operator==(const FormSnapshot&, const FormSnapshot&) = default;
    };

    FormSnapshot Snapshot() const
    {
        FormSnapshot snapshot;
        for (const int id : {ctl::kStart1, ctl::kEnd1, ctl::kStart2, ctl::kEnd2, ctl::kStart3, ctl::kEnd3}) {
            snapshot.edits.push_back(Edit(id)->text());
        }
        // This counts through the ids, so they must be consecutive from kOutputTrack1 to kCrPacket
        // and each must name a control that Checked and Enabled accept.
        for (int id = ctl::kOutputTrack1; id <= ctl::kCrPacket; ++id) {
            snapshot.boxes.emplace_back(Checked(id), Enabled(id));
        }
        snapshot.status = Status();
        return snapshot;
    }
};

TEST_F(SetupLanguageTest, StartsWithTheChineseCaptions)
{
    ExpectCaptions(kChineseCaptions);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin系列设置程序"));
    EXPECT_EQ(CaptionOf(ctl::kGuide1), QStringLiteral("首先，插入USB读卡器，并点击“查找设备”"));
}

TEST_F(SetupLanguageTest, EnglishRewritesEveryCaptionAndTheTitle)
{
    Click(ctl::kEnglish);
    EXPECT_TRUE(Checked(ctl::kEnglish));
    EXPECT_FALSE(Checked(ctl::kChinese));
    ExpectCaptions(kEnglishCaptions);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin series demo"));
    EXPECT_EQ(CaptionOf(ctl::kCrTrack3), QStringLiteral("Output (CR) flag at the end of Track 3"));

    // Going back shows that the switch works in both directions and that no English caption stays
    // behind.
    Click(ctl::kChinese);
    ExpectCaptions(kChineseCaptions);
}

TEST_F(SetupLanguageTest, TheRadioButtonOfTheShownLanguageChangesNothing)
{
    Click(ctl::kChinese);
    EXPECT_TRUE(Checked(ctl::kChinese));
    ExpectCaptions(kChineseCaptions);
    Click(ctl::kEnglish);
    Click(ctl::kEnglish);
    EXPECT_TRUE(Checked(ctl::kEnglish));
    EXPECT_FALSE(Checked(ctl::kChinese));
    ExpectCaptions(kEnglishCaptions);
}

TEST_F(SetupLanguageTest, UntranslatedTextsStayInBothLanguages)
{
    Click(ctl::kEnglish);
    EXPECT_EQ(CaptionOf(ctl::kChinese), QStringLiteral("中文(Chinese)"));
    EXPECT_EQ(CaptionOf(ctl::kEnglish), QStringLiteral("English(英文)"));
    QStringList statics;
    for (const QLabel* label : m_dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Controls with an id carry it as their object name, so the nameless labels are the fixed
        // texts of the window.
        if (label->objectName().isEmpty()) statics << label->text();
    }
    // Sorting frees the comparison from the order of creation, so the expected list must be in
    // sorted order too.
    statics.sort();
    EXPECT_EQ(statics, (QStringList{"ES:", "SS:", "TRK1", "TRK2", "TRK3"}));
    const auto groups = m_dialog->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(std::ranges::any_of(groups, [](const QGroupBox* g) {
        return g->title() == QStringLiteral("语言选项(Language option)");
    }));
}

TEST_F(SetupLanguageTest, SwitchingLeavesTheFormTheReaderAndTheStatusTextAlone)
{
    // Connecting and then changing boxes and edits moves the form away from its starting state, so
    // a switch that reset it would show up.
    Click(ctl::kFindDevice);
    Click(ctl::kCrPacket);
    Click(ctl::kCrTrack2);
    Click(ctl::kOutputTrack3);
    Edit(ctl::kEnd2)->setText(QStringLiteral("!"));
    Edit(ctl::kStart3)->clear();
    const FormSnapshot before = Snapshot();
    ASSERT_EQ(before.status, QStringLiteral("SIM-V1.2"));
    // Finding the reader has already written to it, so the later check compares with this count
    // and not with zero.
    const int writes = m_transport->WriteCount();

    Click(ctl::kEnglish);
    EXPECT_EQ(Snapshot(), before);
    Click(ctl::kChinese);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_dialog->IsConnected());
    EXPECT_EQ(m_transport->WriteCount(), writes);
    EXPECT_EQ(m_transport->OpenCount(), 1);
}

TEST_F(SetupLanguageTest, TheStyledLabelsKeepTheirFontsAndColours)
{
    const int labels[] = {ctl::kStatus, ctl::kGuide, ctl::kGuide1, ctl::kGuide2, ctl::kNote};
    std::vector<std::pair<LogFont, COLORREF>> before;
    for (const int id : labels) before.emplace_back(Label(id)->Description(), Label(id)->ForeColor());
    Click(ctl::kEnglish);
    Click(ctl::kChinese);
    Click(ctl::kEnglish);
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(Label(labels[i])->Description(), before[i].first) << "control " << labels[i];
        EXPECT_EQ(Label(labels[i])->ForeColor(), before[i].second) << "control " << labels[i];
        // The font the widget really has must also match the one its description yields, not just
        // the stored description.
        EXPECT_EQ(Label(labels[i])->font(), Label(labels[i])->TextFont()) << "control " << labels[i];
    }
}

TEST_F(SetupLanguageTest, StatusTextsKeepTheLanguageOfTheirMoment)
{
    Click(ctl::kDisconnect);
    EXPECT_EQ(Status(), QStringLiteral("设备未连接!"));
    Click(ctl::kEnglish);
    EXPECT_EQ(Status(), QStringLiteral("设备未连接!"));
    // A switch does not translate the text on display; the next command writes in the language
    // then chosen.
    Click(ctl::kDisconnect);
    EXPECT_EQ(Status(), QStringLiteral("No device connected!"));
    Click(ctl::kChinese);
    EXPECT_EQ(Status(), QStringLiteral("No device connected!"));
}

TEST_F(SetupLanguageTest, ANewWindowStartsInChinese)
{
    Click(ctl::kEnglish);
    ASSERT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin series demo"));
    // The window left in English is replaced here, and the checks below read the new one.
    Open({});
    EXPECT_TRUE(Checked(ctl::kChinese));
    EXPECT_FALSE(Checked(ctl::kEnglish));
    ExpectCaptions(kChineseCaptions);
}

}  // namespace
}  // namespace ovrin::test
