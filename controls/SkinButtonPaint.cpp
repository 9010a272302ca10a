// SPDX-License-Identifier: MIT
// The skin button's owner drawing: frame, face or parent copy, edges, image, caption, focus.
#include <QWidget>

#include "controls/SkinButton.h"
#include "controls/SkinSysColor.h"

namespace ovrin {

namespace {

// Paints the button from back to front onto one surface. DrawItem first turns the item state into
// the pressed, focused and disabled members, because the face and edge steps read those instead of
// the item. The image step then trims the caption rectangle, so it has to run before the text is
// measured. A transparent button replaces the face with a cached picture of what lies behind it.
constexpr COLORREF kBlack = SkinRgb(0, 0, 0);
constexpr COLORREF kWhite = SkinRgb(255, 255, 255);
// Measuring and drawing share these flags, so the caption is measured with the same wrapping it is
// drawn with.
constexpr unsigned kTextFormat = SKIN_DT_WORDBREAK | SKIN_DT_CENTER;

// Later lines paint over earlier ones: the outer bottom row and right column end up in the dark
// shadow, the inner ones in the shadow.
void DrawRaisedEdges(CSkinDC& dc, const SkinRect& r)
{
    const int l = r.left;
    const int t = r.top;
    const int rt = r.right;
    const int b = r.bottom;
    // The old pen is kept here and selected again at the end, so the caller's DC comes back with
    // its own pen.
    const COLORREF oldPen = dc.SelectPen(GetSkinSysColor(SkinSysColor::BtnHighlight));
    dc.MoveTo(l, b - 1);
    dc.LineTo(l, t);
    dc.LineTo(rt, t);
    dc.SelectPen(GetSkinSysColor(SkinSysColor::Light3d));
    dc.MoveTo(l + 1, b - 1);
    dc.LineTo(l + 1, t + 1);
    dc.LineTo(rt, t + 1);
    dc.SelectPen(GetSkinSysColor(SkinSysColor::DkShadow3d));
    dc.MoveTo(l, b - 1);
    dc.LineTo(rt - 1, b - 1);
    // LineTo leaves out its end point, so the line aims at t - 1 to cover row t. In a 10 x 10
    // rectangle at (0, 0) the dark shadow fills row 9 and column 9 up to row 0, and the inner
    // shadow column 8 from row 8 to row 1.
    dc.LineTo(rt - 1, t - 1);
    dc.SelectPen(GetSkinSysColor(SkinSysColor::BtnShadow));
    dc.MoveTo(l + 1, b - 2);
    dc.LineTo(rt - 2, b - 2);
    dc.LineTo(rt - 2, t);
    dc.SelectPen(oldPen);
}

}  // namespace

void CSkinButton::DrawItem(const SkinDrawItem& item)
{
    CSkinDC& dc = *item.pDC;

    if (m_bCheckMode) {
        // Checked and held down look the same in this mode, and either one gives 1.
        m_bPressed = ((item.itemState & ODS_SELECTED) != 0 || m_nCheckState != 0) ? 1 : 0;
    } else {
        m_bPressed = item.itemState & ODS_SELECTED;
        // An open menu keeps the button looking pressed even when the item state no longer has
        // ODS_SELECTED.
        if (m_menu.HasMenu() && m_bMenuOpen)
            m_bPressed = 1;
    }
    m_bFocused = item.itemState & ODS_FOCUS;
    m_bDisabled = item.itemState & ODS_DISABLED;

    SkinRect r = item.rcItem;
    dc.SetBkMode(SKIN_BK_TRANSPARENT);

    if (!m_bFlat && (m_bFocused != 0 || m_bDefault)) {
        dc.FrameRect(r, kBlack);
        // Face, edges and focus rectangle use the shrunken r and stay inside the black frame;
        // image and caption are still placed in the full item rectangle.
        r.Deflate(1);
    }

    if (m_bTransparent)
        CopyParentBackground(dc);
    else
        DrawFace(dc, r);

    if (m_bPressed != 0) {
        if (m_bFlat) {
            if (m_bFlatEdge)
                DrawFlatEdge(dc, r);
        } else {
            dc.FrameRect(r, GetSkinSysColor(SkinSysColor::BtnShadow));
        }
    } else if (m_bFlat) {
        if (m_bHover && m_bFlatEdge)
            DrawFlatEdge(dc, r);
    } else {
        DrawRaisedEdges(dc, r);
    }

    const QString caption = text();
    SkinRect q = item.rcItem;
    const bool hasCaption = !caption.isEmpty();
    if (m_icons[0].hIco)
        PaintIcon(dc, hasCaption, item.rcItem, q, m_bPressed != 0, m_bDisabled != 0);
    if (m_bitmaps[0].hBmp) {
        // Set mask bits are drawn in the background colour, and only white lets the AND in
        // PaintBitmap keep what is already painted there.
        dc.SetBkColor(kWhite);
        PaintBitmap(dc, hasCaption, item.rcItem, q, m_bPressed != 0, m_bDisabled != 0);
    }

    if (hasCaption) {
        if (m_bPressed != 0 && !m_bCheckMode)
            q.Offset(1, 1);
        // Measuring shrinks q to the text at its top left corner, so k keeps the room that was
        // available. With 81 x 30 available and a text of 41 x 14, q moves by 20 and 8 and ends up
        // centred.
        const SkinRect k = q;
        dc.DrawText(caption, q, kTextFormat | SKIN_DT_CALCRECT);
        q.Offset((k.Width() - q.Width()) / 2, (k.Height() - q.Height()) / 2);
        dc.SetBkMode(SKIN_BK_TRANSPARENT);
        if (m_bDisabled != 0) {
            // The light copy goes down first, one pixel lower and further right; the shadow copy
            // on top leaves only its rim visible, which makes the text look engraved.
            q.Offset(1, 1);
            dc.SetTextColor(GetSkinSysColor(SkinSysColor::BtnHighlight));
            dc.DrawText(caption, q, kTextFormat);
            q.Offset(-1, -1);
            dc.SetTextColor(GetSkinSysColor(SkinSysColor::BtnShadow));
            dc.DrawText(caption, q, kTextFormat);
        } else {
            if (m_bHover || m_bPressed != 0) {
                dc.SetTextColor(m_crColors[SKINCLR_TEXT_HOT]);
                dc.SetBkColor(m_crColors[SKINCLR_FACE_HOT]);
            } else {
                dc.SetTextColor(m_crColors[SKINCLR_TEXT_NORMAL]);
                dc.SetBkColor(m_crColors[SKINCLR_FACE_NORMAL]);
            }
            dc.DrawText(caption, q, kTextFormat);
        }
    }

    // Drawn last because it inverts the pixels it finds. On a focused button that is not flat, r
    // is already one pixel smaller, so the rectangle lies four pixels inside the button.
    if (m_bFocused != 0 && (!m_bFlat || m_bFlatFocusRect)) {
        SkinRect focus = r;
        focus.Deflate(3);
        dc.DrawFocusRect(focus);
    }
}

std::uint32_t CSkinButton::DrawFace(CSkinDC& dc, const SkinRect& rect)
{
    // Hover or pressed wins over focus, and focus over the normal colour. A checked box counts as
    // pressed here and keeps the hot face.
    COLORREF face = m_crColors[SKINCLR_FACE_NORMAL];
    if (m_bHover || m_bPressed != 0)
        face = m_crColors[SKINCLR_FACE_HOT];
    else if (m_bFocused != 0)
        face = m_crColors[SKINCLR_FACE_FOCUS];
    dc.FillRect(rect, face);
    return SKIN_OK;
}

std::uint32_t CSkinButton::DrawFlatEdge(CSkinDC& dc, const SkinRect& rect)
{
    const COLORREF light = GetSkinSysColor(SkinSysColor::BtnHighlight);
    const COLORREF shadow = GetSkinSysColor(SkinSysColor::BtnShadow);
    // Swapping the two colours makes the edge look sunken instead of raised.
    if (m_bPressed != 0)
        dc.Draw3dRect(rect, shadow, light);
    else
        dc.Draw3dRect(rect, light, shadow);
    return SKIN_OK;
}

// What the parent shows at the button's place behind the button: its background and the children
// below the button in the stacking order, with their own children. Those above the button cover it
// on the screen anyway, and the button itself is not there yet. Taken once, kept until dropped.
void CSkinButton::CopyParentBackground(CSkinDC& dc)
{
    const int w = width();
    const int h = height();
    if (m_bmpParentCopy.isNull()) {
        QWidget* parent = parentWidget();
        if (!parent)
            return;
        QImage copy(w, h, QImage::Format_RGB32);
        if (copy.isNull())
            return;
        copy.fill(RgbFromColorref(GetSkinSysColor(SkinSysColor::BtnFace)));
        const QRect place = geometry();
        // The parent is rendered without its children, since drawing them all would paint this
        // button again from within its own painting.
        parent->render(&copy, QPoint(0, 0), QRegion(place), QWidget::DrawWindowBackground);
        for (QObject* object : parent->children()) {
            // Qt keeps the child list in stacking order from bottom to top, so everything after
            // this button lies above it.
            if (object == this)
                break;
            auto* sibling = qobject_cast<QWidget*>(object);
            if (!sibling || sibling->isWindow() || sibling->isHidden())
                continue;
            const QRect shared = sibling->geometry() & place;
            if (shared.isEmpty())
                continue;
            // The offset is relative to the button, the region to the sibling. For a button at
            // (50, 20) and a 30 x 30 sibling at (40, 10), the shared part starts at (50, 20): it
            // is drawn at (0, 0) and taken from (10, 10) of the sibling.
            sibling->render(&copy, shared.topLeft() - place.topLeft(), QRegion(shared.translated(-sibling->pos())),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        m_bmpParentCopy = std::move(copy);
    }
    dc.BitBlt(0, 0, w, h, m_bmpParentCopy, 0, 0, SkinRop::Copy);
}

}  // namespace ovrin
