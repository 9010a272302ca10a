// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace ovrin {

// A text a window is going to draw, in the font it will draw it in.
struct WarmText {
    QFont font;
    QString text;
};

// Draws texts into a small image of its own, one at a time while the event loop has nothing else
// to do, so that the faces, their fallbacks and the glyphs a window needs are loaded and cached
// before that window paints. The first step only gathers the texts (resolving their fonts costs
// time too); each later step draws one, so input waits at most for one step. It shows nothing and
// changes nothing a window can see.
class GlyphWarmUp : public QObject {
    Q_OBJECT

public:
    using Texts = std::function<std::vector<WarmText>()>;

    explicit GlyphWarmUp(Texts texts, QObject* parent = nullptr);

    // Begins on the event loop's next idle turn.
    void Start();
    // No further steps; the image goes.
    void Stop();
    bool Done() const { return m_done; }
    std::size_t Drawn() const { return m_next; }

private:
    void Step();
    void Finish();

    Texts m_source;
    std::vector<WarmText> m_texts;
    bool m_gathered = false;
    std::size_t m_next = 0;
    bool m_running = false;
    bool m_done = false;
    QImage m_image;
};

}  // namespace ovrin
