// SPDX-License-Identifier: MIT
// Draws the program's icons and bitmaps into the res/ folder given on the command line:
//   icons/128.png    application icon, 48 x 48
//   icons/128.ico    the same for Windows' program resources: 16, 24, 32, 48 and 256 pixels
//   icons/131.png    the intro's close button, 21 x 14, a blue cross on grey
//   bitmaps/132.bmp  the intro's background; pure black outside the shape the window takes
//   bitmaps/133.png  the intro's enter button, 85 x 21, a blue bar on white (its key colour)
// The pictures are ours; the fonts only lend glyph outlines. Run it through the target
// ovrin_redraw_resources and commit what it writes.
#include "res/DialogUnits.h"
#include "res/IntroTemplate.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QFont Face(const QString& family, int pixelSize, int weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (QFontInfo(font).family() != family) {
        std::fprintf(stderr, "draw_resources: font \"%s\" is missing (scripts/deps installs it)\n",
                     qPrintable(family));
        std::exit(EXIT_FAILURE);
    }
    return font;
}

QFont Sans(int pixelSize, int weight = QFont::Normal) { return Face(QStringLiteral("Liberation Sans"), pixelSize, weight); }
QFont Cjk(int pixelSize, int weight = QFont::Normal) { return Face(QStringLiteral("Noto Sans CJK SC"), pixelSize, weight); }

void Save(const QImage& image, const QString& path)
{
    // The format follows the file's suffix.
    if (!image.save(path)) {
        std::fprintf(stderr, "draw_resources: cannot write %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
    std::printf("%s: %d x %d\n", qPrintable(path), image.width(), image.height());
}

// An icon file of PNG images, one per size, as Windows reads them since Vista: a header, one
// directory entry per image, then the images.
void SaveIcon(const std::vector<QImage>& images, const QString& path)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        QBuffer buffer(&pngs.emplace_back());
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = [](int pixels) { return quint8(pixels >= 256 ? 0 : pixels); };  // 0 is 256
        out << side(images[i].width()) << side(images[i].height()) << quint8(0) << quint8(0) << quint16(1)
            << quint16(32) << quint32(pngs[i].size()) << offset;
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs) file.append(png);
    QFile ico(path);
    if (!ico.open(QIODevice::WriteOnly) || ico.write(file) != file.size()) {
        std::fprintf(stderr, "draw_resources: cannot write %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
    std::printf("%s: %zu sizes\n", qPrintable(path), images.size());
}

// A magnetic-stripe card, drawn with its top left corner at (0, 0).
void DrawCard(QPainter& p, QSizeF size, const QColor& body, const QColor& stripe)
{
    const qreal r = size.height() * 0.09;
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), size), r, r);
    p.fillPath(card, body);
    p.save();
    p.setClipPath(card);
    p.fillRect(QRectF(0, size.height() * 0.16, size.width(), size.height() * 0.2), stripe);
    p.restore();
}

// Drawn on a 48-pixel grid, scaled to the size asked for.
QImage DrawAppIcon(int size = 48)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    QLinearGradient sky(0, 2, 0, 46);
    sky.setColorAt(0, QColor(0x3B, 0x8E, 0xEA));
    sky.setColorAt(1, QColor(0x15, 0x4A, 0x9E));
    p.fillPath(tile, sky);
    p.setClipPath(tile);

    // The card slides down into the reader's slot.
    p.save();
    p.translate(13, 6);
    p.rotate(-8);
    DrawCard(p, QSizeF(22, 30), QColor(0xF4, 0xF8, 0xFD), QColor(0x27, 0x33, 0x45));
    p.restore();

    QPainterPath reader;
    reader.addRoundedRect(QRectF(7, 27, 34, 14), 3.5, 3.5);
    p.fillPath(reader, QColor(0x1E, 0x27, 0x33));
    p.fillRect(QRectF(11, 28.5, 26, 2), QColor(0x0B, 0x10, 0x16));
    p.setBrush(QColor(0x4C, 0xE0, 0x8A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(35, 36), 2, 2);
    return icon;
}

QImage DrawCloseIcon()
{
    QImage icon(21, 14, QImage::Format_ARGB32);
    icon.fill(QColor(0xC8, 0xCB, 0xD0));
    QPainter p(&icon);
    // A thin raised bevel, then the cross.
    p.setPen(QColor(0xEE, 0xEF, 0xF2));
    p.drawLine(0, 0, 20, 0);
    p.drawLine(0, 0, 0, 13);
    p.setPen(QColor(0x86, 0x8B, 0x94));
    p.drawLine(1, 13, 20, 13);
    p.drawLine(20, 1, 20, 13);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x1F, 0x4F, 0xC8), 2.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(7.0, 3.5), QPointF(14.0, 10.5));
    p.drawLine(QPointF(14.0, 3.5), QPointF(7.0, 10.5));
    return icon;
}

// The outline of the intro screen: a card with two large and two small corners.
QPainterPath IntroShape(QSize size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal big = 44;
    const qreal small = 10;
    QPainterPath path;
    path.moveTo(big, 0);
    path.lineTo(w - small, 0);
    path.arcTo(QRectF(w - 2 * small, 0, 2 * small, 2 * small), 90, -90);
    path.lineTo(w, h - big);
    path.arcTo(QRectF(w - 2 * big, h - 2 * big, 2 * big, 2 * big), 0, -90);
    path.lineTo(small, h);
    path.arcTo(QRectF(0, h - 2 * small, 2 * small, 2 * small), 270, -90);
    path.lineTo(0, big);
    path.arcTo(QRectF(0, 0, 2 * big, 2 * big), 180, -90);
    path.closeSubpath();
    return path;
}

QImage DrawIntroFace(QSize size, QRect closeArea, QRect enterArea)
{
    const QPainterPath shape = IntroShape(size);
    QImage face(size, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient depth(0, 0, size.width(), size.height());
    depth.setColorAt(0.0, QColor(0x0D, 0x25, 0x4C));
    depth.setColorAt(0.55, QColor(0x15, 0x4A, 0x8C));
    depth.setColorAt(1.0, QColor(0x1E, 0x7B, 0xC4));
    p.fillRect(face.rect(), depth);

    QRadialGradient glow(QPointF(size.width() * 0.78, size.height() * 0.3), size.width() * 0.45);
    glow.setColorAt(0, QColor(0x7F, 0xC4, 0xFF, 90));
    glow.setColorAt(1, QColor(0x7F, 0xC4, 0xFF, 0));
    p.fillRect(face.rect(), glow);

    // Rings behind the card, like the field of a read head.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 26 - i * 5), 1.5));
        const qreal r = 70 + i * 34;
        p.drawEllipse(QPointF(size.width() * 0.76, size.height() * 0.32), r, r);
    }

    // The card being swiped, with its motion trail.
    p.save();
    p.translate(size.width() * 0.555, 52);
    p.rotate(-11);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0xBF, 0xDD, 0xFF, 110 - i * 30), 3, Qt::SolidLine, Qt::RoundCap));
        const qreal y = 28 + i * 22;
        p.drawLine(QPointF(-62 + i * 10, y), QPointF(-16, y));
    }
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(6, 8, 150, 94), QColor(0x02, 0x0A, 0x18, 70));  // soft shadow
    DrawCard(p, QSizeF(150, 94), QColor(0xF2, 0xF7, 0xFD), QColor(0x22, 0x2E, 0x40));
    p.setPen(QPen(QColor(0xA9, 0xBE, 0xD8), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 62), QPointF(96, 62));
    p.drawLine(QPointF(16, 74), QPointF(70, 74));
    p.restore();

    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.setFont(Sans(40, QFont::Bold));
    p.drawText(QPointF(34, 182), QStringLiteral("Ovrin Setup"));
    p.fillRect(QRectF(36, 196, 56, 3), QColor(0x4C, 0xC3, 0xFF));
    p.setPen(QColor(0xC6, 0xDE, 0xF7));
    p.setFont(Cjk(19));
    p.drawText(QPointF(35, 230), QStringLiteral("Ovrin 系列读卡器设置"));
    p.setPen(QColor(0x8E, 0xB4, 0xDD));
    p.setFont(Sans(12));
    p.drawText(QPointF(36, size.height() - 28), QStringLiteral("USB HID  5131:2007"));

    // A quiet well under each button, so that they sit on the card by design.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x04, 0x12, 0x2A, 70));
    p.drawRoundedRect(QRectF(enterArea).adjusted(-6, -4, 6, 4), 16, 16);
    p.drawRoundedRect(QRectF(closeArea).adjusted(-4, -4, 4, 2), 5, 5);

    // A fine light rim along the outline.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 60), 2));
    p.drawPath(shape);
    return face;
}

// Opaque inside the outline (hard edge: the window's shape is one bit deep), pure black outside.
// Inside, pure black is lifted by one step, or the region scan would cut it out.
QImage Background(QSize size, QRect closeArea, QRect enterArea)
{
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(kBlack);
    {
        QPainter p(&mask);
        p.fillPath(IntroShape(size), Qt::white);
    }
    const QImage face = DrawIntroFace(size, closeArea, enterArea);
    QImage out(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            QRgb c = kBlack;
            if (mask.pixel(x, y) == kWhite) {
                c = face.pixel(x, y) | 0xFF000000;
                if (c == kBlack) {
                    c = qRgb(1, 1, 1);
                }
            }
            out.setPixel(x, y, c);
        }
    }
    for (const QRect& area : {closeArea, enterArea}) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (out.pixel(x, y) == kBlack) {
                    std::fprintf(stderr, "draw_resources: button area pixel (%d, %d) is cut out\n", x, y);
                    std::exit(EXIT_FAILURE);
                }
            }
        }
    }
    return out;
}

// The enter bar. Its edge pixels are blended with the part of the background they will sit on,
// so that the bar's rounded ends look smooth there; everything outside the bar is white, the key.
QImage EnterBar(const QImage& behind)
{
    const QSize size(85, 21);
    const QRectF bar(0, 0, size.width(), size.height());
    QPainterPath stadium;
    stadium.addRoundedRect(bar, size.height() / 2.0, size.height() / 2.0);

    QImage coverage(size, QImage::Format_ARGB32);
    coverage.fill(Qt::transparent);
    QImage face(size, QImage::Format_ARGB32);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(stadium, Qt::white);
    }
    {
        QPainter p(&face);
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, QColor(0x4A, 0x9B, 0xFF));
        fill.setColorAt(0.5, QColor(0x2B, 0x7B, 0xF0));
        fill.setColorAt(1, QColor(0x17, 0x5C, 0xD0));
        p.fillRect(face.rect(), fill);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Near-white text: pure white is the key colour and would let the background through.
        const QColor ink(0xF8, 0xFA, 0xFC);
        p.setPen(ink);
        p.setFont(Cjk(14, QFont::Bold));
        const QString label = QStringLiteral("进入");
        const QFontMetricsF fm(p.font());
        const qreal textWidth = fm.horizontalAdvance(label);
        const qreal arrowWidth = 8;
        const qreal left = (size.width() - textWidth - arrowWidth) / 2.0;
        const qreal baseline = (size.height() + fm.capHeight()) / 2.0 + 0.5;
        p.drawText(QPointF(left, baseline), label);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal ax = left + textWidth + 3;
        p.drawPolyline(QPolygonF({QPointF(ax, 7), QPointF(ax + 3.5, 10.5), QPointF(ax, 14)}));
    }
    QImage out(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int a = qAlpha(coverage.pixel(x, y));
            if (a == 0) {
                out.setPixel(x, y, kWhite);
                continue;
            }
            const QRgb f = face.pixel(x, y);
            const QRgb b = behind.pixel(x, y);
            auto mix = [a](int top, int under) { return (top * a + under * (255 - a) + 127) / 255; };
            QRgb c = qRgb(mix(qRed(f), qRed(b)), mix(qGreen(f), qGreen(b)), mix(qBlue(f), qBlue(b)));
            if (c == kWhite) {
                c = qRgb(254, 254, 254);
            }
            out.setPixel(x, y, c);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_resources RES_DIR\n");
        return EXIT_FAILURE;
    }
    const QDir res(QString::fromLocal8Bit(argv[1]));
    if (!res.mkpath(QStringLiteral("icons")) || !res.mkpath(QStringLiteral("bitmaps"))) {
        std::fprintf(stderr, "draw_resources: cannot make the folders in %s\n", argv[1]);
        return EXIT_FAILURE;
    }

    // The background is the intro's client area, in the intro's own dialog units.
    const ovrin::DialogBase base = ovrin::DialogBase::FromFont(ovrin::IntroTemplate::Font());
    const QSize client(base.ToPixelsX(ovrin::IntroTemplate::kSizeUnits.width()),
                       base.ToPixelsY(ovrin::IntroTemplate::kSizeUnits.height()));
    auto toPixels = [&base](QRect u) { return base.ToPixels(u.x(), u.y(), u.width(), u.height()); };
    const QRect closeArea = toPixels(ovrin::IntroTemplate::kClose.units);
    const QRect enterArea = toPixels(ovrin::IntroTemplate::kEnter.units);

    const QImage background = Background(client, closeArea, enterArea);
    // Where the button puts the bar without a caption: centred, halves truncated toward zero.
    const QPoint barAt(enterArea.x() + (enterArea.width() - 85) / 2, enterArea.y() + (enterArea.height() - 21) / 2);

    Save(DrawAppIcon(), res.filePath(QStringLiteral("icons/128.png")));
    SaveIcon({DrawAppIcon(16), DrawAppIcon(24), DrawAppIcon(32), DrawAppIcon(48), DrawAppIcon(256)},
             res.filePath(QStringLiteral("icons/128.ico")));
    Save(DrawCloseIcon(), res.filePath(QStringLiteral("icons/131.png")));
    Save(background, res.filePath(QStringLiteral("bitmaps/132.bmp")));
    Save(EnterBar(background.copy(QRect(barAt, QSize(85, 21)))), res.filePath(QStringLiteral("bitmaps/133.png")));
    return EXIT_SUCCESS;
}
