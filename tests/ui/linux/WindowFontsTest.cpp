// SPDX-License-Identifier: MIT
// Linux: every window the main window opens draws its texts in the face it is given, the main
// window's or the About box's own template face, and the swipe check's texts stand at their
// wrapped height. What a text is drawn in is measured from its pixels: a style sheet on an owner
// can draw a window's texts in another face than the one its font names, which asking the font
// alone does not show.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/AboutDialog.h"
#include "ui/MessageBoxFn.h"
#include "ui/SwipeCapture.h"
#include "ui/SwipeDialog.h"
#include "ui/SwipeTemplate.h"
#include "ui/SystemMenu.h"
#include "ui/TemplateFonts.h"

namespace ovrin::test {
namespace {

// Where a one-line label's text has ink, inside its frame, in an image of the label.
QRect Ink(const QImage& image, const QRect& inside, const QColor& background)
{
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) > 80) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A label's one-line text is drawn in the face its font names: its ink is as wide and as high as
// that font's ink of the text. Another face (a monospaced fallback, the application's face in
// place of the About box's own) is wider, narrower, higher or lower.
void ExpectDrawnInItsFont(QLabel& label, const char* where)
{
    const QImage drawn = label.grab().toImage();
    QImage expected(drawn.size(), QImage::Format_RGB32);
    const QColor background = label.palette().color(QPalette::Window);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.setFont(label.font());
        painter.setPen(label.palette().color(QPalette::WindowText));
        painter.drawText(label.contentsRect(), static_cast<int>(label.alignment()), label.text());
    }
    const QRect ink = Ink(drawn, label.contentsRect(), background);
    const QRect wanted = Ink(expected, label.contentsRect(), background);
    const std::string text = label.text().toStdString();
    // The label's indent may move it; the font alone makes its size.
    EXPECT_NEAR(ink.width(), wanted.width(), 1) << where << ": \"" << text << "\"";
    EXPECT_NEAR(ink.height(), wanted.height(), 1) << where << ": \"" << text << "\"";
}

std::string Family(const QWidget& widget)
{
    return QFontInfo(widget.font()).family().toStdString();
}

// Runs the check on the modal window that opens next, then closes it.
void CheckNextModal(const std::function<void(QWidget&)>& check)
{
    OnNextModal([check](QWidget& modal) {
        check(modal);
        modal.close();
    });
}

class WindowFontsTest : public SetupDialogTest, public ::testing::WithParamInterface<bool> {
protected:
    // As the program runs: the application's font installed before the windows are made.
    void SetUp() override
    {
        m_applicationFont = QApplication::font();
        InstallApplicationFont();
        SetupDialogTest::SetUp();
        if (GetParam()) Click(ctl::kEnglish);
    }
    void TearDown() override
    {
        m_dialog.reset();
        QApplication::setFont(m_applicationFont);
    }
    QFont m_applicationFont;
    const char* LanguageName() const { return GetParam() ? "English" : "Chinese"; }
};

std::string LanguageName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "English" : "Chinese";
}

// The About box keeps its template's own face (宋体, through its stand-in), even with the main
// window as its owner.
TEST_P(WindowFontsTest, AboutBoxDrawsInItsTemplateFace)
{
    const std::string own = QFontInfo(TemplateFont("宋体", 9)).family().toStdString();
    bool seen = false;
    CheckNextModal([&](QWidget& modal) {
        ASSERT_NE(qobject_cast<CAboutDialog*>(&modal), nullptr);
        for (QLabel* label : modal.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;  // the icon
            EXPECT_EQ(Family(*label), own) << label->text().toStdString();
            ExpectDrawnInItsFont(*label, "About");
            seen = true;
        }
        EXPECT_EQ(Family(*modal.findChild<QPushButton*>()), own);
    });
    m_dialog->OnSysCommand(IDM_ABOUTBOX);
    EXPECT_TRUE(seen) << LanguageName();
}

// Waits, inside the swipe window's modal loop, for the simulated swipe's result.
bool WaitForResult(CSwipeDialog& swipe)
{
    for (int i = 0; i < 300 && swipe.State() != SwipeState::Result; ++i) QTest::qWait(10);
    return swipe.State() == SwipeState::Result;
}

// A window opened after the swipe window has listened keeps its face too.
TEST_P(WindowFontsTest, AboutBoxKeepsItsFaceAfterTheSwipeWindowListened)
{
    CheckNextModal([](QWidget& modal) {
        auto* swipe = qobject_cast<CSwipeDialog*>(&modal);
        ASSERT_NE(swipe, nullptr);
        swipe->OnSimulate();
        ASSERT_TRUE(WaitForResult(*swipe));
    });
    Click(ctl::kSwipeCheck);
    bool seen = false;
    CheckNextModal([&](QWidget& modal) {
        for (QLabel* label : modal.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            ExpectDrawnInItsFont(*label, "About, after the swipe window");
            seen = true;
        }
    });
    m_dialog->OnSysCommand(IDM_ABOUTBOX);
    EXPECT_TRUE(seen) << LanguageName();
}

// A message box owned by the main window draws in the main window's face.
TEST_P(WindowFontsTest, MessageBoxDrawsInTheWindowsFace)
{
    const std::string face = Family(*m_dialog);
    bool seen = false;
    CheckNextModal([&](QWidget& modal) {
        auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Family(*label), face);
        ExpectDrawnInItsFont(*label, "message box");
        EXPECT_EQ(Family(*qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)), face);
        seen = true;
    });
    ShowQtMessageBox(*m_dialog,
                     GetParam() ? QStringLiteral("Detect device OK,ver100") : QStringLiteral("设备已连接,ver100"),
                     QStringLiteral("Information"), MessageIcon::Information);
    EXPECT_TRUE(seen) << LanguageName();
}

// Every text of the swipe window is as high as it wraps to, and none reaches into the next.
void ExpectNoTextCut(const CSwipeDialog& swipe, const char* when)
{
    std::vector<const QWidget*> stacked;
    for (const ControlTemplate& control : kSwipeTemplate) {
        if (control.kind == ControlKind::PushButton) continue;
        const auto* widget = swipe.findChild<QWidget*>(QString::number(control.id), Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr) << control.id;
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label != nullptr && label->text().isEmpty()) continue;
        if (label != nullptr) {
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << when << ", " << control.id << ": " << label->text().toStdString();
        }
        stacked.push_back(widget);
    }
    for (std::size_t i = 1; i < stacked.size(); ++i) {
        EXPECT_GE(stacked[i]->y(), stacked[i - 1]->geometry().bottom() + 1)
            << when << ": " << stacked[i]->objectName().toStdString() << " under "
            << stacked[i - 1]->objectName().toStdString();
    }
    const QRect buttons = swipe.findChild<QPushButton*>(QString::number(ctl::kSwipeStart))->geometry();
    EXPECT_GT(buttons.top(), stacked.back()->geometry().bottom()) << when;
    EXPECT_LE(buttons.bottom(), swipe.height()) << when;
}

// The swipe window opened from the main window: its texts in the main window's face (the masked
// tracks in a fixed-width one), none cut, ready and with a result.
TEST_P(WindowFontsTest, SwipeWindowDrawsInTheWindowsFaceAndCutsNoText)
{
    const std::string face = Family(*m_dialog);
    bool seen = false;
    CheckNextModal([&](QWidget& modal) {
        auto* swipe = qobject_cast<CSwipeDialog*>(&modal);
        ASSERT_NE(swipe, nullptr);
        ExpectNoTextCut(*swipe, "ready");
        ExpectDrawnInItsFont(*swipe->findChild<QLabel*>(QString::number(ctl::kSwipeState)), "state line");
        swipe->OnStart();
        // No style sheet while it listens: a sheet's styling once used left the program's later
        // windows (the About box) drawn in the application's face instead of their own.
        for (const QWidget* widget : swipe->findChildren<QWidget*>()) {
            EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString();
        }
        EXPECT_TRUE(swipe->Capture().IsHighlighted());
        swipe->OnSimulate();
        ASSERT_TRUE(WaitForResult(*swipe));
        EXPECT_FALSE(swipe->Capture().IsHighlighted());
        ExpectNoTextCut(*swipe, "result");
        for (const QLabel* label : swipe->findChildren<QLabel*>()) {
            const int id = label->objectName().toInt();
            if (id == ctl::kSwipeMasked1 || id == ctl::kSwipeMasked2 || id == ctl::kSwipeMasked3) {
                const QFontMetrics metrics(label->font());
                EXPECT_EQ(metrics.horizontalAdvance(u'*'), metrics.horizontalAdvance(u'4')) << id;
            } else {
                EXPECT_EQ(Family(*label), face) << id;
            }
        }
        for (const QPushButton* button : swipe->findChildren<QPushButton*>()) EXPECT_EQ(Family(*button), face);
        ExpectDrawnInItsFont(*swipe->findChild<QLabel*>(QString::number(ctl::kSwipeState)), "state line, result");
        seen = true;
    });
    Click(ctl::kSwipeCheck);
    EXPECT_TRUE(seen) << LanguageName();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowFontsTest, ::testing::Bool(), LanguageName);

// The application's font is the main window's face, so that windows Qt makes (the window's menu,
// the edits' menus, tooltips) show in it too rather than in fontconfig's default face.
TEST_F(SetupDialogTest, ApplicationFontIsTheWindowsFace)
{
    const QFont before = QApplication::font();
    InstallApplicationFont();
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), Family(*m_dialog));
    EXPECT_EQ(QApplication::font().pixelSize(), m_dialog->font().pixelSize());
    QMenu menu(m_dialog.get());
    EXPECT_EQ(Family(menu), Family(*m_dialog));
    QApplication::setFont(before);
}

}  // namespace
}  // namespace ovrin::test
