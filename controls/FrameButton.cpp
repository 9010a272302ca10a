// SPDX-License-Identifier: MIT
#include "controls/FrameButton.h"

namespace ovrin {

CFrameButton::CFrameButton(QWidget* parent) : CSkinButton(parent) {}

CFrameButton::~CFrameButton() = default;

std::uint32_t CFrameButton::DrawFace(CSkinDC& dc, const SkinRect& rect)
{
    if (!m_bHover && m_bPressed == 0)
        return CSkinButton::DrawFace(dc, rect);

    const COLORREF oldBrush = dc.SelectBrush(m_crColors[SKINCLR_FACE_HOT]);
    const COLORREF oldPen = dc.SelectPen(SkinRgb(0, 0, 0));
    if (m_bRoundFrame)
        dc.RoundRect(rect, 50, 50);
    else
        dc.Rectangle(rect);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    return SKIN_OK;
}

// The framed face reaches the border: there is no thin edge to draw.
std::uint32_t CFrameButton::DrawFlatEdge(CSkinDC& /*dc*/, const SkinRect& /*rect*/)
{
    return SKIN_OK;
}

}  // namespace ovrin
