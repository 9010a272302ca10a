// SPDX-License-Identifier: MIT
#include "ui/IntroDialog.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

#include "ui/AccessibleTexts.h"
#include "ui/Language.h"
#include "ui/ShapeRegion.h"

namespace ovrin {
namespace {

constexpr std::uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr COLORREF kEnterKey = SkinRgb(255, 255, 255);

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CIntroDialog::CIntroDialog(QWidget* pParent, QString backgroundPath)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint),
      m_strBackground(std::move(backgroundPath)),
      m_imgBackground(m_strBackground)
{
    setWindowTitle(QString());
    setFont(IntroTemplate::Font());
    m_base = DialogBase::FromFont(font());
    setFixedSize(m_base.ToPixelsX(IntroTemplate::kSizeUnits.width()),
                 m_base.ToPixelsY(IntroTemplate::kSizeUnits.height()));
    OnInitDialog();
    // Centred on the screen, as the template asks.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

CIntroDialog::~CIntroDialog() = default;

int CIntroDialog::DoModal()
{
    const int result = exec();
    LetGo();
    return result;
}

// Nothing of the screen is shown again, but the object lives on until the main window has ended.
void CIntroDialog::LetGo()
{
    m_imgBackground = QImage();
    m_btnEnter.FreeImages(true);
    m_btnClose.FreeImages(true);
    // Drops the buttons' copies of what lay behind them, without a repaint.
    m_btnEnter.SetTransparent(false);
    m_btnClose.SetTransparent(false);
    destroy();  // the platform window and the backing store
}

void CIntroDialog::accept() { done(IDOK); }

void CIntroDialog::reject() { done(IDCANCEL); }

QRect CIntroDialog::ItemRect(const IntroTemplate::Item& item) const
{
    return m_base.ToPixels(item.units.x(), item.units.y(), item.units.width(), item.units.height());
}

// Binds the close button, then the enter button, to the template's two controls.
void CIntroDialog::DoDataExchange()
{
    m_btnClose.Bind(this, IntroTemplate::kClose.id, kButtonStyle | BS_PUSHBUTTON, ItemRect(IntroTemplate::kClose));
    m_btnEnter.Bind(this, IntroTemplate::kEnter.id, kButtonStyle | BS_DEFPUSHBUTTON, ItemRect(IntroTemplate::kEnter));
    // The template's order is the tab order: the enter button first.
    setTabOrder(&m_btnEnter, &m_btnClose);
    m_btnEnter.setDefault(true);
    connect(&m_btnEnter, &QPushButton::clicked, this, &CIntroDialog::accept);
    connect(&m_btnClose, &QPushButton::clicked, this, &CIntroDialog::reject);
}

bool CIntroDialog::OnInitDialog()
{
    DoDataExchange();
    ApplyShape();

    // Results are not acted on: a button whose image is missing still works.
    (void)m_btnEnter.LoadBitmaps(IDB_ENTER, kEnterKey, 0, 0);
    (void)m_btnEnter.ShiftColor(SKINCLR_FACE_HOT, 30, true);
    m_btnEnter.SetTransparent(true);

    (void)m_btnClose.LoadIcons(IDI_CLOSE, 0);
    m_btnClose.SetTransparent(true);

    // The screen and its buttons show images only: screen readers get their names in words.
    const IntroAccessibleTexts& texts = g_bEnglish ? kIntroEnglish : kIntroChinese;
    setAccessibleName(FromView(texts.screen));
    m_btnEnter.setAccessibleName(FromView(texts.enter));
    m_btnEnter.setAccessibleDescription(FromView(texts.enterDescription));
    m_btnClose.setAccessibleName(FromView(texts.close));
    m_btnClose.setAccessibleDescription(FromView(texts.closeDescription));

    // The first control with a tab stop takes the focus.
    m_btnEnter.setFocus(Qt::OtherFocusReason);
    return true;
}

void CIntroDialog::ApplyShape()
{
    if (m_imgBackground.isNull()) {
        return;
    }
    const std::optional<QRegion> shape = BuildShapeRegion(m_imgBackground, 0, 0);
    if (!shape) {
        return;
    }
    // An empty mask would mean no mask at all; a shape with nothing in it leaves nothing visible.
    setMask(shape->isEmpty() ? QRegion(-1, -1, 1, 1) : *shape);
    // Where a mask shapes only the input (Wayland), the outside is painted see-through as well.
    setAttribute(Qt::WA_TranslucentBackground);
    m_bShaped = true;
}

void CIntroDialog::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_bPainted) {
        m_bPainted = true;
        // Queued: the buttons paint after the screen, and the paint is put on screen after them.
        QTimer::singleShot(0, this, &CIntroDialog::FirstPainted);
    }
    // Without a background the erased one stays.
    if (m_imgBackground.isNull()) {
        return;
    }
    QPainter painter(this);
    if (m_bShaped) {
        painter.setClipRegion(mask());
    }
    painter.drawImage(QPoint(0, 0), m_imgBackground);
}

// A press on the surface (the buttons take their own) moves the whole screen with the mouse.
void CIntroDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QWindow* window = windowHandle();
        if (window == nullptr || !window->startSystemMove()) {
            m_bDragging = true;
            m_ptDragOffset = event->globalPosition().toPoint() - pos();
        }
    }
    QDialog::mousePressEvent(event);
}

void CIntroDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && event->buttons().testFlag(Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_ptDragOffset);
    }
    QDialog::mouseMoveEvent(event);
}

void CIntroDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
    }
    QDialog::mouseReleaseEvent(event);
}

}  // namespace ovrin
