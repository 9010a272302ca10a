// SPDX-License-Identifier: MIT
#include "res/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace ovrin {
namespace {

// The platform's MulDiv: a · b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // The operands widen before the multiplication, so the product of two ints cannot overflow.
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates toward zero, so half of c is added or subtracted by sign: 21 / 4 gives 23
    // / 4 = 5, and -21 / 4 gives -5.
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

DialogBase DialogBase::FromFont(const QFont& font)
{
    const QFontMetrics fm(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing the 52 letters' width by 26 gives twice the average; (n + 1) / 2 then halves it,
    // rounding up: 412 / 26 = 15, then 8.
    return {(fm.horizontalAdvance(kAlphabet) / 26 + 1) / 2, fm.height()};
}

int DialogBase::ToPixelsX(int units) const { return MulDiv(units, x, 4); }
int DialogBase::ToPixelsY(int units) const { return MulDiv(units, y, 8); }

QRect DialogBase::ToPixels(int left, int top, int width, int height) const
{
    return {ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height)};
}

}  // namespace ovrin
