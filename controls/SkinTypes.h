// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The small vocabulary the owner-drawn buttons share: colours as the platform keeps them, the
// rectangle with exclusive right and bottom edges, result codes, style bits and draw-state flags.

namespace ovrin {

// A colour as the platform packs it: 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF SkinRgb(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int SkinRed(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int SkinGreen(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int SkinBlue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Result codes of the setters.
inline constexpr std::uint32_t SKIN_OK = 0;
inline constexpr std::uint32_t SKIN_BAD_IMAGE = 1;
inline constexpr std::uint32_t SKIN_MASK_FAILED = 2;
inline constexpr std::uint32_t SKIN_BAD_SLOT = 3;
inline constexpr std::uint32_t SKIN_BAD_DELTA = 5;

// Colour slots.
inline constexpr int SKINCLR_FACE_HOT = 0;
inline constexpr int SKINCLR_TEXT_HOT = 1;
inline constexpr int SKINCLR_FACE_NORMAL = 2;
inline constexpr int SKINCLR_TEXT_NORMAL = 3;
inline constexpr int SKINCLR_FACE_FOCUS = 4;
inline constexpr int SKINCLR_TEXT_FOCUS = 5;
inline constexpr int SKINCLR_COUNT = 6;

// The out-icon argument that asks for a grey copy of the in-icon.
inline constexpr int SKIN_GRAY_ICON = -2;

// Where the image sits relative to the caption.
inline constexpr std::uint8_t SKIN_IMAGE_LEFT = 0;
inline constexpr std::uint8_t SKIN_IMAGE_TOP = 1;
inline constexpr std::uint8_t SKIN_IMAGE_RIGHT = 2;

// Button styles of a dialog template (low five bits) and the window-style bits that travel with
// them.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x00;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x01;
inline constexpr std::uint32_t BS_CHECKBOX = 0x02;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x03;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x0B;
inline constexpr std::uint32_t BS_TYPEMASK = 0x1F;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;

// Owner-draw item states.
inline constexpr unsigned ODS_SELECTED = 0x01;
inline constexpr unsigned ODS_DISABLED = 0x04;
inline constexpr unsigned ODS_FOCUS = 0x10;

// Dialog codes a button answers with.
inline constexpr std::uint32_t DLGC_DEFPUSHBUTTON = 0x10;
inline constexpr std::uint32_t DLGC_UNDEFPUSHBUTTON = 0x20;
inline constexpr std::uint32_t DLGC_BUTTON = 0x2000;

// Check states of BM_SETCHECK.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// A rectangle with exclusive right and bottom edges, so the arithmetic of the layout reads as
// the platform's does.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void Deflate(int d)
    {
        left += d;
        top += d;
        right -= d;
        bottom -= d;
    }
    constexpr bool operator==(const SkinRect&) const = default;
};

}  // namespace ovrin
