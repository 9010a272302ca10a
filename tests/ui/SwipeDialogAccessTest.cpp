// SPDX-License-Identifier: MIT
// The swipe check window by keys alone and as a screen reader reads it: Enter on the focused
// button, Escape, the capture's role and words, the result's announcement, masked.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "reader/FormatSettings.h"
#include "ui/SwipeCapture.h"
#include "ui/SwipeDialog.h"
#include "ui/SwipeTemplate.h"

namespace ovrin::test {
namespace {

const QString kFactorySwipe = QStringLiteral("%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?");

class SwipeDialogAccess : public ::testing::Test {
protected:
    void Open(Language language = Language::English)
    {
        m_dialog = std::make_unique<CSwipeDialog>(nullptr, FormatSettings::Factory(), language);
        m_dialog->Capture().SetIdleGap(std::chrono::milliseconds(50));
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    QLabel* Label(int id) const
    {
        return m_dialog->findChild<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }
    QPushButton* Button(int id) const
    {
        return m_dialog->findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }
    CSwipeCapture& Capture() const { return m_dialog->Capture(); }

    std::unique_ptr<CSwipeDialog> m_dialog;
};

struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
constexpr EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"CtrlM", Qt::Key_M, Qt::ControlModifier},
};

TEST_F(SwipeDialogAccess, EnterPressesTheFocusedButton)
{
    for (const EnterKey& enter : kEnterKeys) {
        Open();
        Button(ctl::kSwipeStart)->setFocus();
        QTest::keyClick(Button(ctl::kSwipeStart), enter.key, enter.modifiers);
        EXPECT_EQ(m_dialog->State(), SwipeState::Listening) << enter.name;
        EXPECT_EQ(QApplication::focusWidget(), &Capture()) << enter.name;
        // The same key inside the capture is the swipe's CR, no button's press.
        QTest::keyClicks(&Capture(), kFactorySwipe);
        QTest::keyClick(&Capture(), enter.key, enter.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; })) << enter.name;
        EXPECT_EQ(m_dialog->Report().verdict, SwipeVerdict::Matches) << enter.name;
        EXPECT_TRUE(m_dialog->isVisible()) << enter.name;
        // After the swipe the capture has the focus and Enter there presses nothing.
        QTest::keyClick(&Capture(), enter.key, enter.modifiers);
        EXPECT_EQ(m_dialog->State(), SwipeState::Result) << enter.name;

        QSignalSpy finished(m_dialog.get(), &QDialog::finished);
        Button(ctl::kSwipeClose)->setFocus();
        QTest::keyClick(Button(ctl::kSwipeClose), enter.key, enter.modifiers);
        EXPECT_EQ(finished.count(), 1) << enter.name;
        EXPECT_FALSE(m_dialog->isVisible()) << enter.name;
    }
}

TEST_F(SwipeDialogAccess, EscapeClosesExceptWhileListening)
{
    Open();
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    QTest::keyClick(&Capture(), Qt::Key_Escape);  // one of the swipe's keys
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Capture().KeyCount(), 1U);
    Capture().Cancel();
    QTest::keyClick(&Capture(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());

    Open();
    Button(ctl::kSwipeStart)->setFocus();
    QTest::keyClick(Button(ctl::kSwipeStart), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
}

QAccessibleInterface* Accessible(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(iface, nullptr);
    return iface;
}

// Focus on the capture reads its name and the state, with no role word ("frame" would be read as a
// window, with a count of the others); the result is a notification: the verdict, then the rest.
TEST_F(SwipeDialogAccess, TheCaptureAndTheResultReadAsTheyShow)
{
    const struct {
        Language language;
        const char* name;
        const char* listening;
        const char* verdict;
        const char* track2;
    } cases[] = {
        {Language::Chinese, "刷卡输入区", "正在等待刷卡：请现在刷卡。", "结果：", "二轨：有数据。;400012******9010=****?。"},
        {Language::English, "Swipe capture", "Listening: swipe a card now.", "Verdict: matches",
         "Track 2: present. ;400012******9010=****?. "},
    };
    for (const auto& c : cases) {
        Open(c.language);
        QAccessibleInterface* capture = Accessible(&Capture());
        EXPECT_EQ(capture->role(), QAccessible::Client);
        EXPECT_EQ(capture->text(QAccessible::Name).toStdString(), c.name);
        QLabel* verdict = Label(ctl::kSwipeVerdict);
        EXPECT_TRUE(verdict->isHidden());  // no empty notification
        QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
        const QString listening = capture->text(QAccessible::Description);
        EXPECT_TRUE(listening.startsWith(QString::fromUtf8(c.listening))) << listening.toStdString();
        EXPECT_EQ(listening, Label(ctl::kSwipeState)->text());
        QTest::keyClicks(&Capture(), kFactorySwipe);
        EXPECT_EQ(capture->text(QAccessible::Description), listening);  // no count of keys
        QTest::keyClick(&Capture(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
        // Nothing new on the focused capture to be read over the result.
        EXPECT_TRUE(capture->text(QAccessible::Description).isEmpty());

        EXPECT_FALSE(verdict->isHidden());
        QAccessibleInterface* announcement = Accessible(verdict);
        EXPECT_EQ(announcement->role(), QAccessible::Notification);
        EXPECT_EQ(announcement->text(QAccessible::Name), verdict->text());
        EXPECT_TRUE(announcement->text(QAccessible::Name).startsWith(QString::fromUtf8(c.verdict)));
        const QString details = announcement->text(QAccessible::Description);
        EXPECT_TRUE(details.contains(QString::fromUtf8(c.track2))) << details.toStdString();
        for (const int id : {ctl::kSwipeTrack1, ctl::kSwipeTrack3, ctl::kSwipeCr}) {
            const QString shown = Label(id)->text().split(QLatin1Char('\n')).front();
            EXPECT_TRUE(details.contains(shown)) << id << " " << shown.toStdString();
        }
        EXPECT_FALSE(details.contains(QStringLiteral("4000123456789010")));
        EXPECT_FALSE(details.contains(QStringLiteral("CARD/TEST")));

        // A new start takes the old result away, from the window and from the screen reader.
        QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
        EXPECT_TRUE(verdict->isHidden());
        EXPECT_TRUE(verdict->accessibleDescription().isEmpty());
        Capture().Cancel();
    }
}

}  // namespace
}  // namespace ovrin::test
