// SPDX-License-Identifier: MIT
#pragma once

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "controls/LogFont.h"

class QPainter;

namespace ovrin {

// A colour as the platform packs it: 0x00BBGGRR.
using COLORREF = std::uint32_t;

// The kinds of colour query a control answers; a text label styles only the static one.
enum class CtlColorType { MsgBox = 0, Edit = 1, ListBox = 2, Button = 3, Dlg = 4, ScrollBar = 5, Static = 6 };

// A static text that draws in a colour and a font of its own over a background brush of its own.
// It can flash on timer events, show a cursor of its own and open its text when clicked; it takes
// mouse input only when told to, like a static without the notify style.
class CTextLabel : public QLabel {
    Q_OBJECT

public:
    enum FlashMode : std::int32_t { kNoFlash = 0, kBlinkText = 1, kFlashBackground = 2 };

    // Hands a text to whatever opens documents, folders and addresses.
    using OpenFn = std::function<void(const QString&)>;

    explicit CTextLabel(QWidget* parent = nullptr);
    ~CTextLabel() override;
    CTextLabel(const CTextLabel&) = delete;
    CTextLabel& operator=(const CTextLabel&) = delete;

    // Each setter repaints the label before it returns, also when nothing changes.
    CTextLabel& SetForeColor(COLORREF color);
    CTextLabel& SetBold(bool bold);
    CTextLabel& SetCharHeight(std::int32_t height);
    CTextLabel& SetFaceName(const QString& faceName);  // names over 31 characters are cut at 31

    // Starts the description over from `font`: a static draws in its window's font until it is
    // told otherwise. The window calls this when it binds the label, before any setter.
    void StartFromFont(const QFont& font);

    // What the window's colour query gets: the background brush, and for a static query the
    // label's font, text colour and transparent text background set on the painter.
    QBrush CtlColor(QPainter& dc, CtlColorType type);

    COLORREF ForeColor() const { return m_clrFore; }
    const LogFont& Description() const { return m_logFont; }
    const QFont& TextFont() const { return m_fontText; }
    bool FlashPhase() const { return m_bFlashPhase; }

    // Flashing follows whatever timer runs on the label (QObject::startTimer); these choose
    // what the phases show.
    void SetFlashMode(std::int32_t mode) { m_nFlashMode = mode; }
    // The two background brushes start in the button-face colour; these recolour them.
    CTextLabel& SetBackColor(COLORREF color);
    CTextLabel& SetFlashColor(COLORREF color);
    void SetBlinkText(const QString& text) { m_strBlink = text; }
    // Null: the cursor of whatever lies beneath.
    void SetHoverCursor(std::optional<QCursor> cursor);
    // Off by default: clicks and the pointer pass through to the window beneath.
    void SetTakesMouse(bool takes);
    void SetOpener(OpenFn open) { m_open = std::move(open); }
    // Room between the frame and the text. Unlike contents margins it leaves the frame where it
    // is: a frame is drawn around the contents rectangle, so a top margin would push it down.
    void SetTextInset(const QMargins& inset);
    QRect TextRect() const { return contentsRect().marginsRemoved(m_textInset); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void RebuildFont();
    static void OpenWithDesktop(const QString& text);

    COLORREF m_clrFore;
    QBrush m_hBackBrush;
    QBrush m_hFlashBrush;
    LogFont m_logFont;
    QFont m_fontText;
    QString m_strBlink;
    bool m_bFlashPhase = false;
    std::int32_t m_nFlashMode = kNoFlash;
    std::optional<QCursor> m_hHoverCursor;
    OpenFn m_open = &CTextLabel::OpenWithDesktop;
    QMargins m_textInset;
};

}  // namespace ovrin
