// SPDX-License-Identifier: MIT
// The click: check-box toggling before the parent hears of it, double clicks, menu and link.
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Clicks a bound button with the mouse and by direct call, and checks what the parent's handler,
// the link opener and the menu's receiver get. The fixture shows a parent window with an edit
// field; Bind adds the button, records links instead of opening them and logs the check state at
// each click. It has to run before a test uses the button. A menu's choice arrives as a posted
// event, so tests flush before they look for it.
void Flush()
{
    // More than one round, so that events posted while others are handled get their turn too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Receives the commands a button's menu posts.
class CommandSink : public QObject {
public:
    std::vector<int> commands;

protected:
    void customEvent(QEvent* event) override
    {
        // The cast below is valid only for this event type, so the type is compared first.
        if (event->type() == CSkinCommandEvent::EventType())
            commands.push_back(static_cast<CSkinCommandEvent*>(event)->CommandId());
    }
};

class SkinClickTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        m_parent.resize(200, 80);
        m_edit.setParent(&m_parent);
        m_edit.setGeometry(5, 5, 60, 20);
        m_parent.show();
        // A fatal failure in SetUp keeps the test body from running; the bodies need a shown
        // window for focus, popups and the window handle.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    // Meant to be called once per test: a second call would connect a second handler and log each
    // click twice.
    void Bind(std::uint32_t type)
    {
        m_button.Bind(&m_parent, 1001, WS_VISIBLE | WS_TABSTOP | type, QRect(80, 20, 80, 24));
        m_button.SetShellOpen([this](const QString& link) { m_opened.push_back(link); });
        // The state is read inside the handler, so the log shows whether the toggle came before
        // the signal or after it.
        QObject::connect(&m_button, &QAbstractButton::clicked, [this] { m_seenByParent.push_back(m_button.OnBmGetCheck()); });
        Flush();
    }

    // Declared before the edit field and the button, so it is destroyed after them. They detach
    // themselves first, and the parent does not try to delete members of the fixture.
    QWidget m_parent;
    QLineEdit m_edit;
    SkinProbe m_button;
    std::vector<int> m_seenByParent;  // the check state the parent's handler reads, per click
    std::vector<QString> m_opened;
};

TEST_F(SkinClickTest, CheckModeTogglesBeforeTheParentsHandlerRuns)
{
    Bind(BS_AUTOCHECKBOX);
    QTest::mouseClick(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&m_button, Qt::LeftButton, {}, QPoint(10, 10));
    // The state starts at 0; if the handler ran before the toggle, the log would read 0, 1, 0.
    EXPECT_EQ(m_seenByParent, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(m_button.GetCheckState(), 1);
    EXPECT_FALSE(m_button.isChecked()) << "the check state is the button's own, not Qt's";
}

TEST_F(SkinClickTest, ADoubleClickGivesTwoClicks)
{
    Bind(BS_AUTOCHECKBOX);
    // Through the window, so the platform layer makes the second press a double click.
    const QPoint at = m_button.mapTo(&m_parent, QPoint(10, 10));
    // The button sits at (80, 20) in the parent, so its point (10, 10) is (90, 30) in the window.
    QTest::mouseDClick(m_parent.windowHandle(), Qt::LeftButton, {}, at);
    Flush();
    EXPECT_EQ(m_seenByParent, (std::vector<int>{1, 0}));
}

TEST_F(SkinClickTest, ASecondPressThatArrivesOnlyAsADoubleClickStillClicks)
{
    Bind(BS_PUSHBUTTON);
    const QPoint at(10, 10);
    const QPoint global = m_button.mapToGlobal(at);
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_button, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // No second press is sent. This event has to count as one, or the release after it would
    // complete no click.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(m_seenByParent.size(), 2u);
}

TEST_F(SkinClickTest, APlainClickOnlyTakesTheFocusAndTheParentStillHearsIt)
{
    Bind(BS_PUSHBUTTON);
    // The focus starts elsewhere, so that finding it on the button afterwards is the work of the
    // click.
    m_edit.setFocus();
    Flush();
    m_button.click();
    Flush();
    EXPECT_TRUE(m_button.hasFocus());
    EXPECT_EQ(m_seenByParent.size(), 1u);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(SkinClickTest, ALinkOpensOnClickButNotInCheckMode)
{
    Bind(BS_PUSHBUTTON);
    m_button.SetLink("https://example.org/ovrin");
    m_button.click();
    EXPECT_EQ(m_opened, (std::vector<QString>{QStringLiteral("https://example.org/ovrin")}));
    // Null removes the link: the next click adds nothing, and the count stays at 1.
    m_button.SetLink(nullptr);
    m_button.click();
    EXPECT_EQ(m_opened.size(), 1u);


    // A separate button with its own opener but no logging handler. Its click toggles the state to
    // 1 and leaves the link alone.
    SkinProbe box;
    box.Bind(&m_parent, 1002, WS_VISIBLE | BS_CHECKBOX, QRect(0, 40, 40, 20));
    box.SetShellOpen([this](const QString& link) { m_opened.push_back(link); });
    box.SetLink("https://example.org/other");
    box.click();
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(box.GetCheckState(), 1);

    // The link is code page 936 text and reaches the opener decoded; a long one is cut between
    // characters, and a byte that is not code page 936 arrives as U+FFFD, not as something else.
    struct Case {
        std::string link;
        QString opened;
    };
    // The second link is 257 + 2 + 2 = 261 bytes. What arrives is 257 letters and one two-byte
    // character, 259 bytes, so the second such character is dropped whole rather than halved.
    const Case cases[] = {
        {"C:\\\xBD\xF8\\a.txt", QStringLiteral(u"C:\\进\\a.txt")},
        {std::string(257, 'a') + "\xBD\xF8\xBD\xF8", QString(257, u'a') + QStringLiteral(u"进")},
        {"x\xFFy", QStringLiteral(u"x\uFFFDy")},
    };
    for (const Case& c : cases) {
        m_opened.clear();
        m_button.SetLink(c.link.c_str());
        m_button.click();
        EXPECT_EQ(m_opened, (std::vector<QString>{c.opened})) << c.link;
    }
}

// The commands sit in a submenu, and that submenu is what the button pops up. The outer menu owns
// it, so a plain pointer to it holds as long as the outer menu lives.
std::unique_ptr<QMenu> TwoCommandMenu()
{
    auto menu = std::make_unique<QMenu>();
    QMenu* popup = menu->addMenu(QStringLiteral("&Popup"));
    popup->addAction(QStringLiteral("&First"))->setData(0x10065);  // only the low 16 bits travel
    popup->addAction(QStringLiteral("&Second"))->setData(102);
    return menu;
}

TEST_F(SkinClickTest, AMenuOpensBelowTheButtonDrawnPushedAndPostsTheChoice)
{
    Bind(BS_PUSHBUTTON);
    CommandSink sink;
    m_button.SetMenu(TwoCommandMenu(), &sink);

    bool pushedWhileOpen = false;
    QPoint popupAt;
    // Set before the click so that it runs from the event loop while the menu is up. A failed
    // assertion in here leaves just the lambda; pushedWhileOpen then stays false and fails the
    // test below.
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        popupAt = popup->geometry().topLeft();
        // State 0 carries no selected bit, so the pushed look can come only from the open menu.
        m_button.Render(0);
        pushedWhileOpen = m_button.MenuOpen() && m_button.Pressed() == 1;
        // Down moves to the first entry and Return chooses it: 0x10065 arrives as 0x65, not the
        // 102 of the second.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    m_button.click();
    Flush();

    EXPECT_TRUE(pushedWhileOpen);
    EXPECT_FALSE(m_button.MenuOpen());
    EXPECT_EQ(popupAt, m_button.mapToGlobal(QPoint(0, m_button.height())));
    EXPECT_EQ(sink.commands, (std::vector<int>{0x65}));
    EXPECT_EQ(m_seenByParent.size(), 1u) << "the parent hears the click after the menu closed";
}

TEST_F(SkinClickTest, AMenuDismissedWithoutAChoicePostsNothing)
{
    Bind(BS_PUSHBUTTON);
    CommandSink sink;
    m_button.SetMenu(TwoCommandMenu(), &sink);
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    m_button.click();
    // Flushed although nothing is expected, since a command posted by mistake would otherwise go
    // unnoticed.
    Flush();
    EXPECT_TRUE(sink.commands.empty());
    EXPECT_FALSE(m_button.MenuOpen());
}

TEST_F(SkinClickTest, MenuMnemonicsAnswerForTheButtonsOwnMenusOnly)
{
    Bind(BS_PUSHBUTTON);
    auto menu = TwoCommandMenu();
    // Taken before the menu is moved away, which leaves the local pointer empty; the submenu
    // itself stays where it is.
    QMenu* popup = menu->actions().at(0)->menu();
    CommandSink sink;
    m_button.SetMenu(std::move(menu), &sink);
    // The high word asks for the entry to be run and the low word is its position: Second is at
    // index 1. A letter that matches no entry gives 0.
    EXPECT_EQ(m_button.OnMenuChar(u's', 0, popup), (CSkinMenu::MNC_EXECUTE << 16) | 1u);
    EXPECT_EQ(m_button.OnMenuChar(u'x', 0, popup), 0u);
    QMenu stranger;
    // Same text and mnemonic as the button's own entry, so the 0 below depends on which menu is
    // asked, not on the letter.
    stranger.addAction(QStringLiteral("&Second"));
    EXPECT_EQ(m_button.OnMenuChar(u's', 0, &stranger), 0u);
    EXPECT_FALSE(m_button.OnMeasureItem(popup, popup->actions().at(1)).isEmpty());
    EXPECT_TRUE(m_button.OnMeasureItem(&stranger, stranger.actions().at(0)).isEmpty());
}

}  // namespace
}  // namespace ovrin
