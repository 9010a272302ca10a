// SPDX-License-Identifier: MIT
// The intro screen as the user meets it: its size and shape, what it paints, how it ends, how it
// moves. Everything runs on the real dialog, offscreen.
#include "ui/IntroDialog.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "ui/ShapeRegion.h"

namespace ovrin {
namespace {

const QString kNoBackground = QStringLiteral(":/bitmaps/does-not-exist.png");

bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

// Runs the dialog modally and does `act` once it is up. A run that `act` fails to end is ended
// with -99, so a broken dialog fails the test instead of hanging it.
int RunModal(CIntroDialog& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(0, &dialog, act);
    QTimer::singleShot(20000, &dialog, [&dialog] { dialog.done(-99); });
    return dialog.DoModal();
}

// The screen's own picture, buttons included, at one device pixel per pixel.
QImage Picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void SendMouse(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

TEST(IntroDialog, HasTheTemplatesSizeAndButtonsInItsOwnFont)
{
    CIntroDialog dialog;
    // "System" stands in as a face with its dialog base units, 8 x 16.
    EXPECT_EQ(dialog.Base().x, 8);
    EXPECT_EQ(dialog.Base().y, 16);
    EXPECT_EQ(dialog.size(), QSize(460, 320));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.geometry().center(), dialog.screen()->availableGeometry().center());
    EXPECT_EQ(dialog.EnterButton().geometry(), QRect(336, 264, 84, 24));
    EXPECT_EQ(dialog.CloseButton().geometry(), QRect(428, 0, 24, 18));
    EXPECT_EQ(dialog.EnterButton().GetDlgCtrlID(), CIntroDialog::IDOK);
    EXPECT_EQ(dialog.CloseButton().GetDlgCtrlID(), CIntroDialog::IDCANCEL);
    EXPECT_TRUE(dialog.EnterButton().isDefault());
    // The background is drawn at its own size from the top left: it must fill the client area.
    EXPECT_EQ(QImage(BitmapResourcePath(IDB_INTRO)).size(), dialog.size());
}

TEST(IntroDialog, TakesTheShapeOfTheShippedBackground)
{
    CIntroDialog dialog;
    ASSERT_TRUE(dialog.IsShaped());
    const QImage background(BitmapResourcePath(IDB_INTRO));
    const auto scanned = BuildShapeRegion(background, 0, 0);
    ASSERT_TRUE(scanned.has_value());
    EXPECT_TRUE(SameArea(dialog.mask(), *scanned));
    // The same area, found another way: every pixel that is not pure black.
    // (Index 1 of the mask marks those pixels; a bitmap's region is its black, color1, pixels.)
    QImage notBlack =
        background.convertToFormat(QImage::Format_RGB32).createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor);
    notBlack.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    EXPECT_TRUE(SameArea(dialog.mask(), QRegion(QBitmap::fromImage(notBlack))));
    // Both buttons sit wholly on the shape; the rounded corners are cut away.
    EXPECT_TRUE(dialog.mask().contains(dialog.EnterButton().geometry()));
    EXPECT_TRUE(SameArea(dialog.mask() & dialog.CloseButton().geometry(), QRegion(dialog.CloseButton().geometry())));
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(dialog.mask().contains(QPoint(459, 319)));
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(IntroDialog, PaintsTheBackgroundInsideTheShapeAndNothingOutside)
{
    CIntroDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = Picture(dialog);
    const QImage background = QImage(BitmapResourcePath(IDB_INTRO)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), background.size());
    for (const QPoint p : {QPoint(60, 60), QPoint(230, 160), QPoint(40, 300), QPoint(440, 30)}) {
        EXPECT_EQ(picture.pixel(p), background.pixel(p)) << p.x() << "," << p.y();
    }
    // Outside the shape the window is see-through, not black.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(459, 319)), 0);
}

TEST(IntroDialog, EnterBarShowsTheBackgroundThroughItsWhiteCorners)
{
    CIntroDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = Picture(dialog);
    const QImage background = QImage(BitmapResourcePath(IDB_INTRO)).convertToFormat(QImage::Format_ARGB32);
    const QImage bar(BitmapResourcePath(IDB_ENTER));
    // The bar sits centred in the button: ((84 - 85) / 2, (24 - 21) / 2) from its corner.
    const QPoint at = dialog.EnterButton().geometry().topLeft() + QPoint(0, 1);
    ASSERT_EQ(bar.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(at), background.pixel(at));                        // white corner
    EXPECT_EQ(picture.pixel(at + QPoint(0, 20)), background.pixel(at + QPoint(0, 20)));
    EXPECT_EQ(picture.pixel(at + QPoint(42, 2)), bar.pixel(42, 2) | 0xFF000000u);  // the bar itself
    // The close icon, grey with its cross, at ((24 - 20) / 2, (18 - 14) / 2) in its button.
    const QImage cross(IconResourcePath(IDI_CLOSE));
    const QPoint iconAt = dialog.CloseButton().geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(picture.pixel(iconAt + QPoint(10, 7)), cross.pixel(10, 7) | 0xFF000000u);
}

TEST(IntroDialog, WithoutBackgroundStaysAPlainRectangleWithWorkingButtons)
{
    CIntroDialog dialog(nullptr, kNoBackground);
    EXPECT_FALSE(dialog.IsShaped());
    EXPECT_TRUE(dialog.mask().isEmpty());
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = Picture(dialog);
    const QRgb plain = dialog.palette().color(QPalette::Window).rgba();
    for (const QPoint p : {QPoint(0, 0), QPoint(459, 319), QPoint(230, 160)}) {
        EXPECT_EQ(picture.pixel(p), plain) << p.x() << "," << p.y();
    }
    dialog.hide();

    CIntroDialog closing(nullptr, kNoBackground);
    EXPECT_EQ(RunModal(closing, [&closing] { QTest::mouseClick(&closing.CloseButton(), Qt::LeftButton); }),
              CIntroDialog::IDCANCEL);
    CIntroDialog entering(nullptr, kNoBackground);
    EXPECT_EQ(RunModal(entering, [&entering] { QTest::mouseClick(&entering.EnterButton(), Qt::LeftButton); }),
              CIntroDialog::IDOK);
}

// How each way out of the screen ends the modal run.
struct EndCase {
    const char* name;
    std::function<void(CIntroDialog&)> act;
    int result;
};

// A log names the case, not its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class IntroDialogEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(IntroDialogEnds, WithTheResultOfItsButton)
{
    CIntroDialog dialog;
    bool enterHadFocus = false;
    const int result = RunModal(dialog, [&] {
        enterHadFocus = dialog.focusWidget() == &dialog.EnterButton();
        GetParam().act(dialog);
    });
    EXPECT_TRUE(enterHadFocus);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(dialog.isVisible());
    // The run over, the screen holds no window, backing store or background.
    EXPECT_EQ(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.backingStore(), nullptr);
    EXPECT_FALSE(dialog.HoldsBackground());
}

TEST(IntroDialog, SaysOnceThatItHasPaintedAfterThePaintIsDone)
{
    CIntroDialog dialog;
    int said = 0;
    bool backgroundThen = false;
    QObject::connect(&dialog, &CIntroDialog::FirstPainted, [&] {
        ++said;
        backgroundThen = dialog.HoldsBackground();
    });
    RunModal(dialog, [&dialog] {
        dialog.repaint();
        dialog.repaint();
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    });
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(backgroundThen);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IntroDialogEnds,
    ::testing::Values(
        EndCase{"Escape", [](CIntroDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); },
                CIntroDialog::IDCANCEL},
        EndCase{"CloseButton", [](CIntroDialog& d) { QTest::mouseClick(&d.CloseButton(), Qt::LeftButton); },
                CIntroDialog::IDCANCEL},
        EndCase{"EnterKey", [](CIntroDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Return); },
                CIntroDialog::IDOK},
        EndCase{"EnterButton", [](CIntroDialog& d) { QTest::mouseClick(&d.EnterButton(), Qt::LeftButton); },
                CIntroDialog::IDOK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntroDialog, DragsByItsSurface)
{
    CIntroDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    SendMouse(dialog, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseMove, QPoint(140, 125), Qt::NoButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseButtonRelease, QPoint(140, 125), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
    // Once released, the mouse no longer carries the window.
    SendMouse(dialog, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(IntroDialog, ButtonsTakeTheirOwnPresses)
{
    CIntroDialog dialog;
    int result = RunModal(dialog, [&dialog] {
        const QPoint start = dialog.pos();
        QTest::mousePress(&dialog.EnterButton(), Qt::LeftButton, {}, QPoint(40, 12));
        SendMouse(dialog, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::LeftButton);
        if (dialog.pos() != start) dialog.done(-1);
        QTest::mouseRelease(&dialog.EnterButton(), Qt::LeftButton, {}, QPoint(40, 12));
    });
    EXPECT_EQ(result, CIntroDialog::IDOK);
}

}  // namespace
}  // namespace ovrin
