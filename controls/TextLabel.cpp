// SPDX-License-Identifier: MIT
#include "controls/TextLabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>
#include <QUrl>

namespace ovrin {
namespace {

// Draws a text label from colours, brushes and a font description that the label holds itself. The
// font setters change the description, rebuild the QFont from it and repaint; the colour setters
// swap a colour or brush and repaint. Painting goes through CtlColor, which readies the painter
// and picks the background by flash mode and phase. Timer events turn the phase over, and a left
// click hands the text to the opener.
QColor ToQColor(COLORREF color)
{
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}

// The system colours of the moment: read once, at construction.
QColor WindowTextColor() { return QApplication::palette().color(QPalette::Active, QPalette::WindowText); }
QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// Puts red in the low byte, so red 255, green 128, blue 0 gives 0x000080FF; alpha is dropped.
COLORREF FromQColor(const QColor& color)
{
    return static_cast<COLORREF>(color.red()) | (static_cast<COLORREF>(color.green()) << 8) |
           (static_cast<COLORREF>(color.blue()) << 16);
}

}  // namespace

CTextLabel::CTextLabel(QWidget* parent)
    : QLabel(parent),
      m_clrFore(FromQColor(WindowTextColor())),
      m_hBackBrush(ButtonFaceColor()),
      m_hFlashBrush(ButtonFaceColor()),
      m_logFont(LogFont::FromFont(QApplication::font()))
{
    RebuildFont();
    SetTakesMouse(false);
}

CTextLabel::~CTextLabel() = default;

CTextLabel& CTextLabel::SetForeColor(COLORREF color)
{
    m_clrFore = color;
    repaint();
    return *this;
}

CTextLabel& CTextLabel::SetBold(bool bold)
{
    m_logFont.weight = bold ? 700 : 400;
    RebuildFont();
    repaint();
    return *this;
}

CTextLabel& CTextLabel::SetCharHeight(std::int32_t height)
{
    m_logFont.height = -height;
    RebuildFont();
    repaint();
    return *this;
}

CTextLabel& CTextLabel::SetFaceName(const QString& faceName)
{
    m_logFont.SetFaceName(faceName);
    RebuildFont();
    repaint();
    return *this;
}

void CTextLabel::StartFromFont(const QFont& font)
{
    m_logFont = LogFont::FromFont(font);
    RebuildFont();
}

CTextLabel& CTextLabel::SetBackColor(COLORREF color)
{
    m_hBackBrush = QBrush(ToQColor(color));
    repaint();
    return *this;
}

CTextLabel& CTextLabel::SetFlashColor(COLORREF color)
{
    m_hFlashBrush = QBrush(ToQColor(color));
    repaint();
    return *this;
}

QBrush CTextLabel::CtlColor(QPainter& dc, CtlColorType type)
{
    if (type == CtlColorType::Static) {
        dc.setFont(m_fontText);
        dc.setPen(ToQColor(m_clrFore));
        dc.setBackgroundMode(Qt::TransparentMode);
    }
    // The phase starts false, so the flash brush shows before the first tick and the back brush
    // after it.
    return (m_nFlashMode == kFlashBackground && !m_bFlashPhase) ? m_hFlashBrush : m_hBackBrush;
}

void CTextLabel::SetHoverCursor(std::optional<QCursor> cursor)
{
    m_hHoverCursor = std::move(cursor);
    if (m_hHoverCursor) {
        setCursor(*m_hHoverCursor);
    } else {
        unsetCursor();
    }
}

void CTextLabel::SetTakesMouse(bool takes)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

// Replaces QLabel's painting, so markup in the text is drawn as it stands. The fill comes first
// because it covers the whole widget, and by then CtlColor has set the font and pen that drawText
// uses.
void CTextLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter dc(this);
    dc.fillRect(rect(), CtlColor(dc, CtlColorType::Static));
    drawFrame(&dc);
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    dc.drawText(TextRect(), flags, text());
}

void CTextLabel::SetTextInset(const QMargins& inset)
{
    if (inset == m_textInset) return;
    m_textInset = inset;
    update();
}

void CTextLabel::timerEvent(QTimerEvent* event)
{
    m_bFlashPhase = !m_bFlashPhase;
    if (m_nFlashMode == kBlinkText) {
        // The first tick blanks the label and the second shows m_strBlink, not the earlier text,
        // so SetBlinkText has to be called before.
        setText(m_bFlashPhase ? QString() : m_strBlink);
    } else if (m_nFlashMode == kFlashBackground) {
        repaint();
    }
    QLabel::timerEvent(event);
}

void CTextLabel::mousePressEvent(QMouseEvent* event)
{
    // Without the notify style a click is not the label's, however it got here.
    if (testAttribute(Qt::WA_TransparentForMouseEvents)) {
        event->ignore();
        return;
    }
    // An empty opener turns opening off; calling it untested would throw std::bad_function_call.
    if (event->button() == Qt::LeftButton && m_open) m_open(text());
    QLabel::mousePressEvent(event);
}

// Has to follow every change to m_logFont, or painting and measuring keep the old font.
void CTextLabel::RebuildFont()
{
    m_fontText = m_logFont.ToFont();
    // Size hints and word wrapping measure with the widget's font: keep it the label's own.
    setFont(m_fontText);
}

void CTextLabel::OpenWithDesktop(const QString& text)
{
    // fromUserInput turns an absolute path into a file URL and gives a bare host name a scheme.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(text))) {
        return;  // a failure shows nothing, as the shell's open does
    }
}

}  // namespace ovrin
