// SPDX-License-Identifier: MIT
// Makes one size of the application icon for the hicolor theme from the drawn 48 x 48 icon.
//
//   ovrin_scale_icon SOURCE.png SIZE OUTPUT.png
//
// Going down, the picture is smoothed. Going up, each pixel first becomes a whole block (the
// smallest whole multiple of the source at least SIZE on each side) and only that is smoothed down to SIZE,
// so the edges of a small drawing stay sharp instead of turning into a blur.

#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kLargestSize = 1024;

bool ParseSize(std::string_view text, int& size)
{
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, size);
    return error == std::errc{} && rest == end && size > 0 && size <= kLargestSize;
}

QImage Scaled(const QImage& source, int size)
{
    const QSize target(size, size);
    if (source.size() == target) {
        return source;
    }
    if (size < source.width() || size < source.height()) {
        return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const int shorter = std::min(source.width(), source.height());
    const int factor = (size + shorter - 1) / shorter;
    const QImage blocks = source.scaled(source.size() * factor, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    return blocks.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv)
{
    int size = 0;
    if (argc != 4 || !ParseSize(argv[2], size)) {
        std::fprintf(stderr, "usage: %s SOURCE.png SIZE OUTPUT.png (SIZE 1 to %d)\n",
                     argc > 0 ? argv[0] : "ovrin_scale_icon", kLargestSize);
        return 2;
    }
    QImage source;
    if (!source.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot read %s as an image\n", argv[0], argv[1]);
        return 1;
    }
    const QImage icon = Scaled(source.convertToFormat(QImage::Format_ARGB32), size);
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
