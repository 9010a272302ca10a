// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/SkinDC.h"
#include "controls/SkinImage.h"
#include "controls/SkinLink.h"
#include "controls/SkinMenu.h"
#include "controls/SkinToolTip.h"
#include "controls/SkinTypes.h"

class QAction;
class QMenu;

namespace ovrin {

// What the platform hands an owner-drawn button to paint: the surface, the item state
// (ODS_SELECTED, ODS_DISABLED, ODS_FOCUS) and the client rectangle, whose top left is (0, 0).
struct SkinDrawItem {
    CSkinDC* pDC = nullptr;
    unsigned itemState = 0;
    SkinRect rcItem;
};

// An owner-drawn push button: a flat look with a hover highlight that follows the mouse, a
// check-box mode, tracking of the dialog's default button, a click that toggles the check state,
// shows a menu or opens a link, six colour slots, and an icon pair or a bitmap pair.
//
// A dialog binds it to a control of its template with Bind(); from then on it paints itself.
class CSkinButton : public QPushButton {
    Q_OBJECT

public:
    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;
    CSkinButton(const CSkinButton&) = delete;
    CSkinButton& operator=(const CSkinButton&) = delete;

    // Takes the place of control nId of a dialog template: parent, position and size, and the
    // template's style word, whose button type decides check-box mode and the default flag.
    void Bind(QWidget* parent, int nId, std::uint32_t dwStyle, const QRect& rect);
    int GetDlgCtrlID() const { return m_nId; }
    std::uint32_t GetStyle() const { return m_dwStyle; }

    // Images (an icon pair or a bitmap pair, never both).
    std::uint32_t LoadIcons(int nIconIn, int nIconOut);
    std::uint32_t AttachIcons(SkinIconHandle hIconIn, SkinOutIcon hIconOut);
    std::uint32_t LoadBitmaps(int nBitmapIn, COLORREF crKeyIn, int nBitmapOut, COLORREF crKeyOut);
    std::uint32_t AttachBitmaps(SkinBitmapHandle hBitmapIn, COLORREF crKeyIn, SkinBitmapHandle hBitmapOut,
                                COLORREF crKeyOut);
    void FreeImages(bool bDestroy);

    // Check state (check-box mode only).
    std::uint32_t SetCheckState(int nCheck, bool bRepaint);
    int GetCheckState() const { return m_nCheckState; }

    // Colour slots SKINCLR_*.
    std::uint32_t ResetColors(bool bRepaint);
    std::uint32_t ShiftColor(std::uint8_t nSlot, short nDelta, bool bRepaint);
    COLORREF GetColor(int nSlot) const { return m_crColors.at(static_cast<std::size_t>(nSlot)); }

    // The face becomes a copy of the parent's background; there is no way back.
    void SetTransparent(bool bRepaint);

    // Text opened with the shell's "open" on a click; null clears it.
    std::uint32_t SetLink(const char* lpszLink);
    const char* GetLink() const { return m_szLink.data(); }

    // Settings nothing in the program changes; they keep their constructor values unless set.
    void SetFlat(bool bFlat, bool bRepaint);
    void SetFlatEdge(bool bFlatEdge) { m_bFlatEdge = bFlatEdge; }
    void SetFlatFocusRect(bool bFlatFocusRect) { m_bFlatFocusRect = bFlatFocusRect; }
    void SetHoverWhenInactive(bool bHover) { m_bHoverWhenInactive = bHover; }
    void SetGrayWhenDisabled(bool bGray) { m_bGrayWhenDisabled = bGray; }
    void SetImageAlign(std::uint8_t nAlign) { m_nImageAlign = nAlign; }
    void SetOverCursor(std::optional<QCursor> cursor);
    // A menu with a popup at position 0, shown under the button on a click; the chosen command is
    // posted to the target as a CSkinCommandEvent.
    void SetMenu(std::unique_ptr<QMenu> menu, QObject* pTarget);
    // Where resources are loaded from (":" by default, the compiled-in ones).
    void SetResourceRoot(const QString& root) { m_strResourceRoot = root; }
    // What opens links; the desktop's opener by default.
    void SetShellOpen(SkinShellOpen open) { m_shellOpen = std::move(open); }

    // Messages other windows send the button.
    std::uint32_t OnBmSetStyle(std::uint32_t wParam, bool bRedraw);  // BM_SETSTYLE
    std::uint32_t OnBmSetCheck(int wParam);                           // BM_SETCHECK
    int OnBmGetCheck() const { return m_nCheckState; }                // BM_GETCHECK
    std::uint32_t OnGetDlgCode() const;                               // WM_GETDLGCODE
    void OnCancelMode();                                              // WM_CANCELMODE
    std::uint32_t OnMenuChar(QChar ch, unsigned flags, const QMenu* menu) const;  // WM_MENUCHAR
    QSize OnMeasureItem(const QMenu* menu, const QAction* item) const;             // WM_MEASUREITEM

    // The owner-draw entry point: paints the whole button.
    virtual void DrawItem(const SkinDrawItem& item);

    // Renders the button as it looks in the given item state into a new image of its size.
    QImage Render(unsigned itemState);

protected:
    // The two drawing steps a variant replaces; rect is the paint rectangle, not to be changed.
    virtual std::uint32_t DrawFace(CSkinDC& dc, const SkinRect& rect);
    virtual std::uint32_t DrawFlatEdge(CSkinDC& dc, const SkinRect& rect);

    void CopyParentBackground(CSkinDC& dc);
    // Whether a pair shows its in-image in this paint: pushed or checked, or hot outside check-box mode.
    bool UseInImage(bool bPressed) const { return m_bCheckMode ? bPressed : (bPressed || m_bHover); }
    void PlaceImage(bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption, bool bPressed,
                    std::uint32_t cx, std::uint32_t cy, SkinRect& rcImage) const;
    void PaintIcon(CSkinDC& dc, bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption, bool bPressed,
                   bool bDisabled);
    void PaintBitmap(CSkinDC& dc, bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption, bool bPressed,
                     bool bDisabled);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Members in the order the button declares them.
    bool m_bGrayWhenDisabled = true;
    bool m_bFlat = true;
    bool m_bHover = false;
    bool m_bTransparent = false;
    unsigned m_bPressed = 0;   // paint-time state, kept as the raw flag value
    unsigned m_bFocused = 0;   // ODS_FOCUS or 0
    unsigned m_bDisabled = 0;  // ODS_DISABLED or 0
    bool m_bDefault = false;
    bool m_bCheckMode = false;
    std::uint8_t m_nImageAlign = SKIN_IMAGE_LEFT;
    bool m_bFlatEdge = true;
    bool m_bFlatFocusRect = false;
    std::array<COLORREF, SKINCLR_COUNT> m_crColors{};
    QPointer<QObject> m_hMenuTarget;
    bool m_bMenuOpen = false;
    CSkinMenu m_menu;
    std::optional<QCursor> m_hOverCursor;
    CSkinToolTip m_tipCtrl;
    QImage m_bmpParentCopy;  // the copy of the parent's pixels; null while there is none
    bool m_bHoverWhenInactive = true;
    int m_nCheckState = 0;
    std::array<char, SKIN_LINK_SIZE> m_szLink{};
    std::array<SKINICON, 2> m_icons;
    std::array<SKINBITMAP, 2> m_bitmaps;

private:
    void OnReflectClick();
    void OnMouseMove(Qt::MouseButtons buttons, const QPoint& point);
    void OnEnable(bool bEnable);
    void OnSysColorChange();
    void ClearHover();
    void EnsureTipCtrl();
    void MoveFocusOn();
    void TrackDefaultButton();
    void DropParentCopy();
    void Repaint();
    void PreSubclassWindow(std::uint32_t dwStyle);

    int m_nId = 0;
    std::uint32_t m_dwStyle = 0;
    QString m_strResourceRoot = QStringLiteral(":");
    SkinShellOpen m_shellOpen;
};

}  // namespace ovrin
