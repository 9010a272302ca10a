// SPDX-License-Identifier: MIT
// The hover state machine, driven by the mouse and focus events a user causes.
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

void Flush()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class SkinHoverTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        m_parent.resize(240, 100);
        m_before.setParent(&m_parent);
        m_before.setGeometry(5, 5, 40, 20);
        m_button.Bind(&m_parent, 1, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, QRect(60, 30, 60, 24));
        m_after.setParent(&m_parent);
        m_after.setGeometry(150, 5, 40, 20);
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        QTest::mouseMove(&m_parent, QPoint(2, 90));
        Flush();
        // A window shown under the pointer where an earlier test left it gets an enter that no
        // move on the parent takes back; a move reported off the button does.
        SendMove(QPoint(100, 10), Qt::NoButton);
        ASSERT_FALSE(m_button.Hover());
        m_paints = std::make_unique<PaintCount>(&m_button);
    }

    void MakeHot()
    {
        QTest::mouseMove(&m_parent, QPoint(2, 90));
        Flush();
        QTest::mouseMove(&m_button, QPoint(10, 10));
        Flush();
        ASSERT_TRUE(m_button.Hover());
        m_paints->paints = 0;
    }

    // A move as the platform reports it, with the buttons held at that moment.
    void SendMove(const QPoint& at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, at, m_button.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_button, &move);
        Flush();
    }

    QWidget m_parent;
    QLineEdit m_before;
    SkinProbe m_button;
    QLineEdit m_after;
    std::unique_ptr<PaintCount> m_paints;
};

TEST_F(SkinHoverTest, EnteringRepaintsOnceMovingInsideNeverLeavingOnce)
{
    QTest::mouseMove(&m_button, QPoint(10, 10));
    Flush();
    EXPECT_TRUE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 1);

    QTest::mouseMove(&m_button, QPoint(30, 12));
    QTest::mouseMove(&m_button, QPoint(50, 20));
    Flush();
    EXPECT_EQ(m_paints->paints, 1);

    QTest::mouseMove(&m_parent, QPoint(200, 90));
    Flush();
    EXPECT_FALSE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 2);
}

TEST_F(SkinHoverTest, ADragThatEntersDoesNotMakeItHotButAHotButtonStaysHot)
{
    SendMove(QPoint(10, 10), Qt::LeftButton);
    EXPECT_FALSE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 0);

    MakeHot();
    QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&m_button, QPoint(20, 12));
    SendMove(QPoint(25, 12), Qt::LeftButton);
    EXPECT_TRUE(m_button.Hover());
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(20, 12));
    Flush();
    EXPECT_TRUE(m_button.Hover());
}

// Moves with and without the left button held, from rest and from hot, on and off the button: a
// drag never makes the button hot, but it does not keep a hot button hot once it leaves.
TEST_F(SkinHoverTest, MovesWithTheButtonHeldFollowTheStateTheyFind)
{
    struct Case {
        const char* name;
        bool hot;
        Qt::MouseButtons buttons;
        QPoint at;  // in the button's coordinates; it is 60 x 24
        bool hotAfter;
        int paints;
    };
    const Case cases[] = {
        {"drag onto it from rest", false, Qt::LeftButton, {10, 10}, false, 0},
        {"drag inside while hot", true, Qt::LeftButton, {25, 12}, true, 0},
        {"drag off while hot", true, Qt::LeftButton, {100, 10}, false, 1},
        {"right-button drag onto it", false, Qt::RightButton, {10, 10}, true, 1},
        {"move off while hot", true, Qt::NoButton, {100, 10}, false, 1},
    };
    for (const Case& c : cases) {
        SendMove(QPoint(100, 10), Qt::NoButton);
        if (c.hot)
            MakeHot();
        ASSERT_EQ(m_button.Hover(), c.hot) << c.name;
        m_paints->paints = 0;
        SendMove(c.at, c.buttons);
        EXPECT_EQ(m_button.Hover(), c.hotAfter) << c.name;
        EXPECT_EQ(m_paints->paints, c.paints) << c.name;
    }
}

// The same drag as a user makes it: pressed on the hot button, held, and moved off it.
TEST_F(SkinHoverTest, DraggingOffAHotButtonWithTheButtonHeldClearsIt)
{
    MakeHot();
    QTest::mousePress(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    Flush();
    ASSERT_TRUE(m_button.isDown());
    m_paints->paints = 0;
    SendMove(QPoint(100, 10), Qt::LeftButton);
    EXPECT_FALSE(m_button.Hover()) << "before the release";
    QTest::mouseRelease(&m_button, Qt::LeftButton, {}, QPoint(100, 10));
    Flush();
    EXPECT_FALSE(m_button.Hover());
}

TEST_F(SkinHoverTest, AMoveReportedOffTheButtonClearsIt)
{
    MakeHot();
    SendMove(QPoint(100, 10), Qt::NoButton);  // outside its 60 x 24
    EXPECT_FALSE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 1);
}

TEST_F(SkinHoverTest, LosingFocusCancelModeAndDeactivationClearIt)
{
    MakeHot();
    m_button.setFocus();
    Flush();
    m_before.setFocus();
    Flush();
    EXPECT_FALSE(m_button.Hover());

    MakeHot();
    m_button.OnCancelMode();
    Flush();
    EXPECT_FALSE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 1);

    QApplication::setActiveWindow(&m_parent);
    Flush();
    ASSERT_TRUE(m_button.isActiveWindow());
    MakeHot();
    QWidget other;
    other.resize(50, 50);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    Flush();
    EXPECT_FALSE(m_button.isActiveWindow());
    EXPECT_FALSE(m_button.Hover());
}

TEST_F(SkinHoverTest, DisablingClearsItAndMovesTheFocusOnEvenWithoutHavingIt)
{
    MakeHot();
    m_before.setFocus();
    Flush();
    m_button.setEnabled(false);
    Flush();
    EXPECT_FALSE(m_button.Hover());
    EXPECT_TRUE(m_after.hasFocus());
}

TEST_F(SkinHoverTest, DisablingTheOnlyTabStopGivesTheFocusToTheParent)
{
    m_before.setEnabled(false);
    m_after.setEnabled(false);
    m_button.setFocus();
    Flush();
    m_button.setEnabled(false);
    Flush();
    EXPECT_TRUE(m_parent.hasFocus());
}

TEST_F(SkinHoverTest, ANonFlatButtonNeverBecomesHot)
{
    m_button.SetFlat(false, false);
    Flush();
    m_paints->paints = 0;
    QTest::mouseMove(&m_button, QPoint(10, 10));
    QTest::mouseMove(&m_button, QPoint(20, 10));
    Flush();
    EXPECT_FALSE(m_button.Hover());
    EXPECT_EQ(m_paints->paints, 0);
}

TEST_F(SkinHoverTest, WithoutHoverWhenInactiveNoActiveWindowMeansNoHotState)
{
    m_button.SetHoverWhenInactive(false);
    QApplication::setActiveWindow(nullptr);
    Flush();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    SendMove(QPoint(10, 10), Qt::NoButton);
    EXPECT_FALSE(m_button.Hover());

    QApplication::setActiveWindow(&m_parent);
    Flush();
    SendMove(QPoint(12, 10), Qt::NoButton);
    EXPECT_TRUE(m_button.Hover());
}

}  // namespace
}  // namespace ovrin
