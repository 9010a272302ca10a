#include "ui/GlyphWarmUp.h"

#include <QPainter>
#include <QTimer>

#include <utility>

namespace ovrin {
namespace {

// Room for one line of a caption; what lies outside is clipped, and its glyphs are made all the
// same. The format is the one the windows' backing stores have, so the glyph caches are theirs.
constexpr QSize kImageSize{64, 32};

}  // namespace

GlyphWarmUp::GlyphWarmUp(std::vector<WarmText> texts, QObject* parent)
    : QObject(parent), m_texts(std::move(texts))
{
}

void GlyphWarmUp::Start()
{
    if (m_running || Done()) return;
    m_running = true;
    QTimer::singleShot(0, this, &GlyphWarmUp::Step);
}

void GlyphWarmUp::Stop()
{
    m_running = false;
    m_next = m_texts.size();
    m_image = QImage();
}

void GlyphWarmUp::Step()
{
    if (!m_running) return;
    if (m_image.isNull()) m_image = QImage(kImageSize, QImage::Format_RGB32);
    {
        const WarmText& piece = m_texts[m_next];
        QPainter painter(&m_image);
        painter.setFont(piece.font);
        painter.drawText(QPoint(0, m_image.height() / 2), piece.text);
    }
    ++m_next;
    if (Done()) {
        m_running = false;
        m_image = QImage();
        return;
    }
    QTimer::singleShot(0, this, &GlyphWarmUp::Step);
}

}  // namespace ovrin
