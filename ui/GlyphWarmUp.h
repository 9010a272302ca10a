#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

namespace ovrin {

// A text a window is going to draw, in the font it will draw it in.
struct WarmText {
    QFont font;
    QString text;
};

// Draws texts into a small image of its own, one at a time while the event loop has nothing else
// to do, so that the faces, their fallbacks and the glyphs a window needs are loaded and cached
// before that window paints. Each step is one text: input waits at most for one step. It shows
// nothing and changes nothing a window can see.
class GlyphWarmUp : public QObject {
    Q_OBJECT

public:
    explicit GlyphWarmUp(std::vector<WarmText> texts, QObject* parent = nullptr);

    // Begins on the event loop's next idle turn.
    void Start();
    // No further steps; the image goes.
    void Stop();
    bool Done() const { return m_next >= m_texts.size(); }
    std::size_t Drawn() const { return m_next; }

private:
    void Step();

    std::vector<WarmText> m_texts;
    std::size_t m_next = 0;
    bool m_running = false;
    QImage m_image;
};

}  // namespace ovrin
