// SPDX-License-Identifier: MIT
// The swipe check window, from the main window's button to the verdict, typed and simulated.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <vector>

#include "reader/TestCard.h"
#include "tests/ui/SetupDialogFixture.h"
#include "ui/SwipeCapture.h"
#include "ui/SwipeDialog.h"
#include "ui/SwipeTemplate.h"

namespace ovrin::test {
namespace {

// Drives the swipe check window along two routes: SwipeDialogTyped opens it directly and types
// into its capture, while SwipeFromTheMainWindow opens it through the main window's button and
// mostly lets the simulated reader type. A normal run goes from Ready through Listening to Result,
// after which the tests read Report() and the labels. A quiet gap ends the swipe rather than a
// key, so the tests wait for the state after typing instead of reading it at once. Controls are
// found by object names that are their template numbers.
const QString kFactorySwipe = QStringLiteral("%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?");
// The leak checks search for this number, so for typed swipes they mean something only while it
// equals the account number in kFactorySwipe.
const QString kPan = QString::fromLatin1(kTestCardPan.data(), static_cast<qsizetype>(kTestCardPan.size()));

// EXPECT rather than ASSERT, since a fatal assertion can be used only in a function that returns
// void.
QLabel* LabelOf(const QWidget& dialog, int id)
{
    auto* label = dialog.findChild<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly);
    EXPECT_NE(label, nullptr) << id;
    return label;
}

QPushButton* ButtonOf(const QWidget& dialog, int id)
{
    auto* button = dialog.findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
    EXPECT_NE(button, nullptr) << id;
    return button;
}

// Everything the window shows, for the checks that no card data is among it.
QString AllText(const QWidget& dialog)
{
    QString all;
    // The line break keeps the end of one label and the start of the next from joining into a
    // string that neither shows.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) all += label->text() + label->accessibleName() + "\n";
    // Descriptions are gathered from all child widgets, not just labels, because a screen reader
    // can read them although the window does not draw them.
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) all += widget->accessibleDescription() + "\n";
    return all;
}

void ExpectNoAccount(const QWidget& dialog)
{
    const QString all = AllText(dialog);
    EXPECT_FALSE(all.contains(kPan)) << all.toStdString();
    // Catches a number that is only partly masked. For 4000123456789010 the piece is 2345678: the
    // last digit that the mask 400012******9010 leaves visible, then the six it hides.
    EXPECT_FALSE(all.contains(kPan.mid(5, 7))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("CARD/TEST"))) << all.toStdString();
    // The clipboard is shared by the whole process, so this also needs the earlier tests to have
    // left it empty.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

// ---- The window on its own, typed into ----

class SwipeDialogTyped : public ::testing::Test {
protected:
    // Can be called again within a test: the new dialog replaces the old one, so each case of a
    // loop starts from a fresh state.
    void Open(const FormatSettings& format, Language language = Language::English)
    {
        m_dialog = std::make_unique<CSwipeDialog>(nullptr, format, language);
        // Short enough to keep the tests quick, yet longer than the pause between two simulated
        // keys; a pause beyond it would cut a swipe in two.
        m_dialog->Capture().SetIdleGap(std::chrono::milliseconds(50));
        m_dialog->show();
        // The focus checks need the window really on screen, so typing waits until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    QLabel* Label(int id) const { return LabelOf(*m_dialog, id); }
    QPushButton* Button(int id) const { return ButtonOf(*m_dialog, id); }
    CSwipeCapture& Capture() const { return m_dialog->Capture(); }

    std::unique_ptr<CSwipeDialog> m_dialog;
};

TEST_F(SwipeDialogTyped, ReturnPressesNoButtonAndTheQuietGapEndsTheSwipe)
{
    Open(FormatSettings::Factory());
    EXPECT_EQ(m_dialog->State(), SwipeState::Ready);
    EXPECT_FALSE(Button(ctl::kSwipeSimulate)->isVisible());  // no simulated reader
    // A dialog normally turns an unhandled Return into a press of its default button. The two
    // spies would count such a press on Start or Close.
    QSignalSpy starts(Button(ctl::kSwipeStart), &QPushButton::clicked);
    QSignalSpy closes(Button(ctl::kSwipeClose), &QPushButton::clicked);
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    EXPECT_EQ(m_dialog->State(), SwipeState::Listening);
    EXPECT_EQ(QApplication::focusWidget(), &Capture());
    // With input methods off, the keys come as plain key events and are not held back for
    // composing text.
    EXPECT_FALSE(Capture().testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(Label(ctl::kSwipeState)->text().toStdString(),
              "Listening: swipe a card now. Keys go to this check only, not to other programs or the screen reader.");

    QTest::keyClicks(&Capture(), kFactorySwipe);
    QTest::keyClick(&Capture(), Qt::Key_Return);
    EXPECT_TRUE(Capture().IsListening());  // a CR ends nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    EXPECT_EQ(m_dialog->Report().verdict, SwipeVerdict::Matches);
    EXPECT_EQ(Label(ctl::kSwipeVerdict)->text().toStdString(), "Verdict: matches");
    EXPECT_EQ(Label(ctl::kSwipeVerdict)->palette().color(QPalette::WindowText), QColor(0, 110, 0));
    EXPECT_TRUE(Label(ctl::kSwipeTrack1)->text().startsWith(QStringLiteral("Track 1: present")));
    EXPECT_TRUE(Label(ctl::kSwipeMasked2)->text().contains(QStringLiteral("400012******9010")));
    // The masked track is set in a fixed-width font, so its characters line up.
    EXPECT_TRUE(Label(ctl::kSwipeMasked2)->font().fixedPitch());
    // One click is the mouse click above; a second would mean that the Return reached the button.
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_TRUE(m_dialog->isVisible());
    ExpectNoAccount(*m_dialog);
}

TEST_F(SwipeDialogTyped, EachWayToEndASwipe)
{
    // Three formats: the factory one, one with no CR after the packet, and one with a CR after
    // tracks one and two in place of the packet's.
    FormatSettings noCr = FormatSettings::Factory();
    noCr.crAfterPacket = false;
    FormatSettings perTrack = FormatSettings::Factory();
    perTrack.crAfterPacket = false;
    perTrack.crAfterTrack = {true, true, false};
    // Text to type, or a key with its modifiers.
    struct Step {
        QString text;
        // Key_unknown marks a step that is text; any other value is a single key press and the
        // text is ignored.
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = {};
    };
    const Step kSwipe{kFactorySwipe};
    const Step kReturn{{}, Qt::Key_Return};
    // With noCr the quiet gap alone ends the swipe. Under perTrack the single Return is enough, as
    // the swipe holds track one and no track two whose CR could be missing. Two Returns against a
    // format with one CR after the packet do not match. Tab and Alt+S would normally move the
    // focus or press a button; here they count as keys of the swipe and so spoil the match.
    const struct {
        const char* name;
        FormatSettings format;
        std::vector<Step> steps;
        SwipeVerdict verdict;
    } cases[] = {
        {"Enter", FormatSettings::Factory(), {kSwipe, {{}, Qt::Key_Enter}}, SwipeVerdict::Matches},
        {"CtrlM", FormatSettings::Factory(), {kSwipe, {{}, Qt::Key_M, Qt::ControlModifier}}, SwipeVerdict::Matches},
        {"IdleGapWithoutCr", noCr, {kSwipe}, SwipeVerdict::Matches},
        {"IdleGapBeforeTheLastCr", perTrack, {{QStringLiteral("%B40^X^29?")}, kReturn}, SwipeVerdict::Matches},
        {"ACrAfterEachTrackAgainstAPacketCr", FormatSettings::Factory(),
         {{QStringLiteral("%B40^X^29?")}, kReturn, {QStringLiteral(";40=29?")}, kReturn}, SwipeVerdict::DoesNotMatch},
        {"TabIsTakenNotFollowed", FormatSettings::Factory(),
         {{QStringLiteral(";40=29")}, {{}, Qt::Key_Tab}, {QStringLiteral("?")}, kReturn}, SwipeVerdict::DoesNotMatch},
        {"AltShortcutIsTaken", FormatSettings::Factory(), {{{}, Qt::Key_S, Qt::AltModifier}, kSwipe, kReturn},
         SwipeVerdict::DoesNotMatch},
    };
    for (const auto& c : cases) {
        Open(c.format);
        QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
        for (const Step& step : c.steps) {
            if (step.key == Qt::Key_unknown) {
                QTest::keyClicks(&Capture(), step.text);
            } else {
                QTest::keyClick(&Capture(), step.key, step.modifiers);
            }
        }
        // Not fatal, so that one case that never ends does not hide the results of the others.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; })) << c.name;
        EXPECT_EQ(m_dialog->Report().verdict, c.verdict) << c.name;
        // Shows that neither Tab nor the Alt shortcut took the focus from the capture.
        EXPECT_EQ(QApplication::focusWidget(), &Capture()) << c.name;
    }
}

TEST_F(SwipeDialogTyped, NothingIsTakenBeforeStartNorAfterTheSwipe)
{
    Open(FormatSettings::Factory());
    // Focus is given by hand so that the keys do arrive; they are then refused because the capture
    // is not listening, not because they went elsewhere.
    Capture().setFocus();
    QTest::keyClicks(&Capture(), kFactorySwipe);
    QTest::keyClick(&Capture(), Qt::Key_Return);
    EXPECT_EQ(m_dialog->State(), SwipeState::Ready);
    EXPECT_EQ(Capture().KeyCount(), 0U);

    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    QTest::keyClicks(&Capture(), kFactorySwipe);
    QTest::keyClick(&Capture(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    // Late keys, after the result: they must neither start a new swipe nor alter the verdict
    // already reached.
    QTest::keyClicks(&Capture(), QStringLiteral("%B1?"));
    EXPECT_FALSE(Capture().IsListening());
    EXPECT_EQ(Capture().KeyCount(), 0U);  // the swipe's buffer is gone too
    EXPECT_EQ(m_dialog->Report().verdict, SwipeVerdict::Matches);
}

TEST_F(SwipeDialogTyped, ShowsPlainTextOnlyAndNothingCanBeSelected)
{
    Open(FormatSettings::Factory());
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    // The tag would turn into bold text if a label guessed its format from its content; as plain
    // text it stays a string of characters.
    QTest::keyClicks(&Capture(), QStringLiteral("%B<b>4000123456789010^X^29?"));
    QTest::keyClick(&Capture(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    // Labels at any depth are checked, so one added later inside another widget is held to the
    // same rule.
    for (const QLabel* label : m_dialog->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction) << label->objectName().toStdString();
    }
    ExpectNoAccount(*m_dialog);
}

TEST_F(SwipeDialogTyped, ChineseTexts)
{
    Open(FormatSettings::Factory(), Language::Chinese);
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "刷卡检测");
    EXPECT_EQ(Button(ctl::kSwipeStart)->text().toStdString(), "开始");
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    // Lower case is what a reader's shifted letters become while Caps Lock is on; digits and signs
    // stay as they are. Hence the mismatch and the Caps Lock hint as the first one.
    QTest::keyClicks(&Capture(), kFactorySwipe.toLower());
    QTest::keyClick(&Capture(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    EXPECT_EQ(Label(ctl::kSwipeVerdict)->text().toStdString(), "结果：不匹配");
    EXPECT_TRUE(Label(ctl::kSwipeHints)->text().startsWith(QStringLiteral("提示：\n大写锁定")));
}

// Screen readers hear each state and the verdict.
std::vector<std::pair<QObject*, QAccessible::Event>> g_events;

TEST_F(SwipeDialogTyped, StatesAndTheVerdictAreAnnounced)
{
    Open(FormatSettings::Factory());
    // Offscreen there is no screen reader bridge to hear them: the window's announcer is recorded.
    m_dialog->SetAnnouncer([](QAccessibleEvent& event) { g_events.emplace_back(event.object(), event.type()); });
    // Matches on both the object and the event type, so the same event from another label does not
    // count.
    const auto announced = [](QObject* object, QAccessible::Event type) {
        return std::ranges::find(g_events, std::pair{object, type}) != g_events.end();
    };
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    EXPECT_TRUE(announced(Label(ctl::kSwipeState), QAccessible::NameChanged));
    EXPECT_EQ(Label(ctl::kSwipeState)->accessibleName().toStdString(),
              "Listening: swipe a card now. Keys go to this check only, not to other programs or the screen reader.");
    EXPECT_EQ(Capture().accessibleName().toStdString(), "Swipe capture");
    // Without this, the name change from the start of listening would still be in the list and
    // would satisfy the check after the swipe.
    g_events.clear();
    QTest::keyClicks(&Capture(), kFactorySwipe);
    QTest::keyClick(&Capture(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    // The verdict is a notification, announced as it shows (SwipeDialogAccessTest.cpp).
    EXPECT_TRUE(announced(Label(ctl::kSwipeState), QAccessible::NameChanged));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Label(ctl::kSwipeVerdict))->text(QAccessible::Name).toStdString(),
              "Verdict: matches");
    // The list outlives the test, while the objects it points to go with the dialog.
    g_events.clear();
}

// The screen reader bridge as Qt's AT-SPI adaptor is: an application event filter, installed
// before the capture listens, that passes every spontaneous key press and release on to the
// bus's keystroke listeners (here: records them).
class KeystrokeListener : public QObject {
public:
    // On the application object the filter sees events for every widget of the main thread. Qt
    // calls the filter installed last first, so one that the capture installs later can stop a key
    // before this listener hears it.
    KeystrokeListener() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeystrokeListener() override { QCoreApplication::instance()->removeEventFilter(this); }
    KeystrokeListener(const KeystrokeListener&) = delete;
    KeystrokeListener& operator=(const KeystrokeListener&) = delete;
    QString heard;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Keys sent by QTest pass as spontaneous too, which the "aa" expected in the test below
        // confirms.
        if (event->spontaneous() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            // Press and release each add their text, so one click of a key is heard as two
            // characters.
            heard += static_cast<QKeyEvent*>(event)->text();
        }
        // The event goes on to its widget: the listener overhears and takes nothing.
        return false;
    }
};

TEST_F(SwipeDialogTyped, NoKeyOfTheSwipeReachesTheKeystrokeListeners)
{
    Open(FormatSettings::Factory());
    // Must exist before Start is clicked; installed later, it would run ahead of the capture's
    // filter and hear the swipe.
    KeystrokeListener listener;
    // A control sample: it proves that the listener works, so that silence during the swipe means
    // something.
    QTest::keyClick(Button(ctl::kSwipeClose), 'a');  // not listening: the bridge hears keys
    EXPECT_EQ(listener.heard.toStdString(), "aa");
    listener.heard.clear();
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    QTest::keyClicks(&Capture(), kFactorySwipe);
    QTest::keyClick(&Capture(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    EXPECT_EQ(m_dialog->Report().verdict, SwipeVerdict::Matches);  // the capture had every key
    EXPECT_TRUE(listener.heard.isEmpty()) << listener.heard.size() << " characters heard";
    // Listening over, the filter is gone.
    QTest::keyClick(Button(ctl::kSwipeClose), 'b');
    EXPECT_EQ(listener.heard.toStdString(), "bb");
}

TEST_F(SwipeDialogTyped, NoKeyInTimeIsNoSwipe)
{
    Open(FormatSettings::Factory());
    // The limit for the first key is separate from the idle gap, which measures the quiet after a
    // key. It is set before Start so that it holds for this listening.
    Capture().SetFirstKeyLimit(std::chrono::milliseconds(50));
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::NoSwipe; }));
    EXPECT_FALSE(Capture().IsListening());
    EXPECT_EQ(Label(ctl::kSwipeState)->text().toStdString(), "No swipe was read. Click Start to try again.");
    EXPECT_TRUE(Label(ctl::kSwipeVerdict)->text().isEmpty());
}

TEST_F(SwipeDialogTyped, ABurstLongerThanAnySwipeIsNotOneSwipe)
{
    Open(FormatSettings::Factory());
    QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
    // 1100 keys are past the limit of 1024 that the verdict names. The same character throughout
    // leaves length as the thing under test.
    QTest::keyClicks(&Capture(), QString(1100, QLatin1Char('4')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; }));
    EXPECT_EQ(m_dialog->Report().unverifiable, Unverifiable::TooLong);
    EXPECT_EQ(Label(ctl::kSwipeVerdict)->text().toStdString(),
              "Verdict: cannot verify (not one swipe: too long, more than 1024 keys)");
}

// Every text inside the window, none cut, none over another, in both languages, for each kind of
// verdict. With OVRIN_SWIPE_SHOTS set to a folder, each is saved there as a picture to look at.
TEST_F(SwipeDialogTyped, EveryVerdictFitsTheWindow)
{
    // An unset variable gives an empty string, and then no pictures are saved.
    const QString folder = qEnvironmentVariable("OVRIN_SWIPE_SHOTS");
    // The German and French entries are the swipe as those layouts type it: the US key for ";"
    // gives "ö" on a German keyboard and the one for "?" gives "_". The 104 digits of track three
    // are there to stretch the masked line, and the 1100 characters exceed the longest swipe
    // allowed.
    const struct {
        const char* name;
        QString typed;  // '\r' is Return
    } swipes[] = {
        {"matches", kFactorySwipe + QStringLiteral("\r")},
        {"cr-after-each-track",
         QStringLiteral("%B4000123456789010^CARD/TEST^2912?\r;4000123456789010=2912?\r+0140001234567890=0?\r")},
        {"german", QStringLiteral("%B4000123456789010&CARD-TEST&2912_ö4000123456789010´2912_\r")},
        {"french", QStringLiteral("5B'ààà&é\"'(-è_çà&à6CQRD!TEST6éç&é§m'ààà&é\"'(-è_çà&à=éç&é§\r")},
        {"long-track3", QStringLiteral("%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?+") +
                            QString(104, QLatin1Char('1')) + QStringLiteral("?\r")},
        {"no-track", QStringLiteral("xxxx")},
        {"too-long", QString(1100, QLatin1Char('4'))},
        {"read-error", QStringLiteral("%E?;4000123456789010=2912?\r")},
    };
    for (const Language language : {Language::English, Language::Chinese}) {
        for (const auto& swipe : swipes) {
            Open(FormatSettings::Factory(), language);
            QTest::mouseClick(Button(ctl::kSwipeStart), Qt::LeftButton);
            for (const QChar c : swipe.typed) {
                // Return is sent as a key of its own, so one string can hold the CRs between
                // tracks.
                if (c == QLatin1Char('\r')) {
                    QTest::keyClick(&Capture(), Qt::Key_Return);
                } else if (c.unicode() < 0x80) {
                    QTest::keyClicks(&Capture(), QString(c));
                } else {
                    // A character no US key gives, as a layout types it: a key with that text.
                    QTest::sendKeyEvent(QTest::Click, &Capture(), Qt::Key_unknown, QString(c), Qt::NoModifier);
                }
            }
            // Fatal, because measuring a window that has not reached its result would say nothing
            // about how the verdict fits.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->State() == SwipeState::Result; })) << swipe.name;
            const QRect inside = m_dialog->rect();
            std::vector<QRect> taken;
            for (const QLabel* label : m_dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                // An empty label draws nothing, so it may lie over another without harm.
                if (label->text().isEmpty()) continue;
                const QRect place = label->geometry();
                const std::string what = std::string(swipe.name) + " " + label->objectName().toStdString();
                EXPECT_TRUE(inside.contains(place)) << what;
                // A wrapping label needs more height the narrower it is, so it is asked for the
                // height at its real width; one that does not wrap has a fixed need.
                const int needed = label->wordWrap() ? label->heightForWidth(place.width())
                                                     : label->sizeHint().height();
                EXPECT_GE(place.height(), needed) << what;
                // The height check cannot see a single long word, such as a masked track, that has
                // no place to break. The wrapped bounding box is then wider than the label, and
                // this catches it.
                EXPECT_GE(place.width(), QFontMetrics(label->font()).boundingRect(place, Qt::TextWordWrap,
                                                                                 label->text()).width())
                    << what;
                // Each label is compared with those before it, so every pair is tested once.
                for (const QRect& other : taken) EXPECT_FALSE(other.intersects(place)) << what;
                taken.push_back(place);
            }
            for (const QPushButton* button : m_dialog->findChildren<QPushButton*>()) {
                // The simulate button is hidden when there is no simulated reader, and its
                // rectangle then covers nothing.
                if (!button->isVisible()) continue;
                EXPECT_TRUE(inside.contains(button->geometry())) << swipe.name;
                for (const QRect& other : taken) EXPECT_FALSE(other.intersects(button->geometry())) << swipe.name;
            }
            if (!folder.isEmpty()) {
                // Gives names such as swipe-en-matches.png. The folder has to exist already, since
                // saving a picture creates none.
                m_dialog->grab().save(folder + QStringLiteral("/swipe-%1-%2.png")
                                                   .arg(language == Language::English ? "en" : "zh")
                                                   .arg(QString::fromLatin1(swipe.name)));
            }
        }
    }
}

// ---- From the main window, on the simulated reader ----

class SwipeFromTheMainWindow : public SetupDialogTest {
protected:
    // Clicks the main window's button and, once the check is open, runs DRIVE on it.
    void WithSwipeCheck(const std::function<void(CSwipeDialog&)>& drive)
    {
        bool ran = false;
        // Queued before the click, because the click does not return while the check is open. The
        // timer then fires inside the modal window's own event loop, where the window can be
        // driven.
        QTimer::singleShot(0, [&] {
            // The cast gives null if some other modal window, such as a message box, is on top.
            auto* dialog = qobject_cast<CSwipeDialog*>(QApplication::activeModalWidget());
            EXPECT_NE(dialog, nullptr);
            if (dialog != nullptr) {
                drive(*dialog);
                // Closes the check so that the click below can return; without it the test would
                // hang.
                dialog->reject();
            }
            ran = true;
        });
        Click(ctl::kSwipeCheck);
        // Shows that the callback ran before the click returned, and so that the checks in it were
        // really made.
        EXPECT_TRUE(ran);
    }

    // Simulate swipe, and the verdict and hints once it has been typed.
    std::pair<SwipeVerdict, std::vector<SwipeHint>> SimulateSwipe()
    {
        // Starts as CannotVerify with no hints, which is what the caller gets if the check never
        // opens.
        std::pair<SwipeVerdict, std::vector<SwipeHint>> result{SwipeVerdict::CannotVerify, {}};
        WithSwipeCheck([&](CSwipeDialog& dialog) {
            QPushButton* simulate = ButtonOf(dialog, ctl::kSwipeSimulate);
            EXPECT_TRUE(simulate->isVisible());
            QTest::mouseClick(simulate, Qt::LeftButton);
            // Waiting inside the timer's callback is possible because qWaitFor keeps processing
            // events, and so the simulated keys still arrive.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.State() == SwipeState::Result; }));
            // Copied out here, since the dialog is open only while the callback runs.
            result = {dialog.Report().verdict, dialog.Report().hints};
            ExpectNoAccount(dialog);
        });
        return result;
    }
};

TEST_F(SwipeFromTheMainWindow, TheButtonSitsBesideGetVersionInBothLanguages)
{
    QAbstractButton* button = Button(ctl::kSwipeCheck);
    const DialogBase base = DialogBase::FromFont(m_dialog->font());
    // In dialog units, get version ends at 229 + 72 = 301, two short of this button. Its right
    // edge, 303 + 57 = 360, is that of the guide's frame, 7 + 353.
    EXPECT_EQ(button->geometry(), base.ToPixels(303, 172, 57, 21));
    EXPECT_TRUE(button->isVisible());
    // This table does not hold the swipe button itself, so there is no entry that must overlap it.
    for (const ControlTemplate& control : kSetupTemplate) {
        const QRect rect = base.ToPixels(control.x, control.y, control.width, control.height);
        EXPECT_FALSE(rect.intersects(button->geometry())) << control.id;
    }
    EXPECT_EQ(button->text().toStdString(), "刷卡检测");
    Click(ctl::kEnglish);
    EXPECT_EQ(button->text().toStdString(), "Swipe check");
    // Switching back shows that the caption follows the language both ways and is not just set
    // once.
    Click(ctl::kChinese);
    EXPECT_EQ(button->text().toStdString(), "刷卡检测");
}

TEST_F(SwipeFromTheMainWindow, ChecksTheFormOnTheFormInTheWindowsLanguage)
{
    Click(ctl::kEnglish);
    // Changes the form alone, and no set is clicked. The check goes by the form, so a factory
    // swipe, which starts with "%", has the wrong start on track one.
    Edit(ctl::kStart1)->setText(QStringLiteral("{"));
    WithSwipeCheck([](CSwipeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Swipe check");
        QTest::mouseClick(ButtonOf(dialog, ctl::kSwipeStart), Qt::LeftButton);
        QTest::keyClicks(&dialog.Capture(), kFactorySwipe);
        QTest::keyClick(&dialog.Capture(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.State() == SwipeState::Result; }));
        EXPECT_EQ(dialog.Report().verdict, SwipeVerdict::DoesNotMatch);
        EXPECT_TRUE(dialog.Report().tracks[0].wrongStart);
    });
}

TEST_F(SwipeFromTheMainWindow, EverySimulatedFaultGivesItsVerdictAndHint)
{
    // A reader that types the factory format although another was set gets the replug hint. A
    // track that is simply absent still matches, whereas a track with a read error cannot be
    // verified rather than counting as a mismatch.
    const struct {
        std::string faults;
        bool customFormat;
        SwipeVerdict verdict;
        std::vector<SwipeHint> hints;
    } cases[] = {
        {"", false, SwipeVerdict::Matches, {}},
        {"", true, SwipeVerdict::Matches, {}},
        {"swipe=factory", true, SwipeVerdict::DoesNotMatch, {SwipeHint::Replug}},
        {"swipe=caps", false, SwipeVerdict::DoesNotMatch, {SwipeHint::CapsLock}},
        {"swipe=de", false, SwipeVerdict::DoesNotMatch, {SwipeHint::LayoutGerman}},
        {"swipe=tr", true, SwipeVerdict::DoesNotMatch, {SwipeHint::LayoutTurkish}},
        {"swipe=no-track2", false, SwipeVerdict::Matches, {}},
        {"swipe=error-track2", false, SwipeVerdict::CannotVerify, {SwipeHint::ReadError}},
    };
    for (const auto& c : cases) {
        const auto faults = ParseSimulatedFaults(c.faults);
        // Fatal, because the parsed value is dereferenced next.
        ASSERT_TRUE(faults) << faults.error();
        Open(*faults);
        if (c.customFormat) {
            Edit(ctl::kStart1)->setText(QStringLiteral("{"));
            Edit(ctl::kEnd2)->setText(QStringLiteral("!"));
            // The window's own note says that the packet's CR and a track's CR cannot be ticked
            // together, so the packet box is clicked before the track box.
            Click(ctl::kCrPacket);
            Click(ctl::kCrTrack3);
        }
        // The reader is found first and then set, so that the form's format reaches it before it
        // types.
        Click(ctl::kFindDevice);
        Click(ctl::kSetDevice);
        // Fatal: if the reader had not taken exactly this format, the verdicts below would be
        // about a different setting from the one the case names.
        ASSERT_EQ(m_transport->LastAcceptedFormat(), m_dialog->ReadForm()) << c.faults;
        const auto [verdict, hints] = SimulateSwipe();
        EXPECT_EQ(verdict, c.verdict) << c.faults;
        EXPECT_EQ(hints, c.hints) << c.faults;
    }
}

TEST_F(SwipeFromTheMainWindow, SimulateSwipeWithoutAReaderSaysSo)
{
    const auto faults = ParseSimulatedFaults("absent");
    ASSERT_TRUE(faults) << faults.error();
    Open(*faults);
    Click(ctl::kEnglish);
    WithSwipeCheck([](CSwipeDialog& dialog) {
        // No wait follows, because the missing reader is reported within the click itself and the
        // capture never starts to listen.
        QTest::mouseClick(ButtonOf(dialog, ctl::kSwipeSimulate), Qt::LeftButton);
        EXPECT_EQ(dialog.State(), SwipeState::NoReader);
        EXPECT_FALSE(dialog.Capture().IsListening());
        EXPECT_EQ(LabelOf(dialog, ctl::kSwipeState)->text().toStdString(),
                  "No reader is present: no swipe can be simulated.");
    });
}

TEST_F(SwipeFromTheMainWindow, WithoutASetTheSimulatedReaderTypesTheFactoryFormat)
{
    // The form now asks for "{", but without a click on set the reader still types "%". This is
    // the same mismatch as with a typed factory swipe, reached through the simulated reader, and
    // it brings the replug hint.
    Edit(ctl::kStart1)->setText(QStringLiteral("{"));
    const auto [verdict, hints] = SimulateSwipe();
    EXPECT_EQ(verdict, SwipeVerdict::DoesNotMatch);
    EXPECT_EQ(hints, std::vector{SwipeHint::Replug});
}

}  // namespace
}  // namespace ovrin::test
