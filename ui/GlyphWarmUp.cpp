// SPDX-License-Identifier: MIT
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

GlyphWarmUp::GlyphWarmUp(Texts texts, QObject* parent) : QObject(parent), m_source(std::move(texts)) {}

void GlyphWarmUp::Start()
{
    if (m_running || m_done) return;
    m_running = true;
    QTimer::singleShot(0, this, &GlyphWarmUp::Step);
}

void GlyphWarmUp::Stop()
{
    Finish();
}

void GlyphWarmUp::Finish()
{
    m_running = false;
    m_done = true;
    m_texts.clear();
    m_image = QImage();
}

void GlyphWarmUp::Step()
{
    if (!m_running) return;
    if (!m_gathered) {
        m_gathered = true;
        if (m_source) m_texts = m_source();
    } else {
        if (m_image.isNull()) m_image = QImage(kImageSize, QImage::Format_RGB32);
        const WarmText& piece = m_texts[m_next];
        QPainter painter(&m_image);
        painter.setFont(piece.font);
        painter.drawText(QPoint(0, m_image.height() / 2), piece.text);
        ++m_next;
    }
    if (m_next >= m_texts.size()) {
        Finish();
        return;
    }
    QTimer::singleShot(0, this, &GlyphWarmUp::Step);
}

}  // namespace ovrin
