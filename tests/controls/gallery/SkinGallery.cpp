// SPDX-License-Identifier: MIT
// skin_gallery [OUT.png]: every state of both buttons, one row per kind of button, one column per
// state, drawn at twice the size so single pixels can be seen.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "controls/FrameButton.h"
#include "controls/SkinButton.h"

namespace {

using namespace ovrin;

// Draws a contact sheet of the skin and frame buttons and saves it as an image. For each pair of
// kind and state it makes a new button, binds it to a parent, puts it in the state, renders it to
// an image and copies that into its cell. The order within a cell matters: the style is given to
// Bind, check state and transparency follow, and hover is set before Render. The finished sheet is
// doubled in size and written to the path from the command line, or to gallery.png.
constexpr int kButtonW = 96;
constexpr int kButtonH = 28;
// A cell is larger than the button by 16 x 12, which leaves a margin of 8 at the sides and 6 above
// and below.
constexpr int kCellW = 112;
constexpr int kCellH = 40;
constexpr int kLabelW = 150;
constexpr int kHeaderH = 24;

// Gives the gallery the hover flag a user's mouse would set.
template <class Button>
class Shown : public Button {
public:
    // The base class depends on the template parameter, so the member is found only through
    // this->.
    void SetHover(bool hover) { this->m_bHover = hover; }
};

// The background a transparent button copies: a diagonal gradient with stripes.
class Backdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(30, 90, 160));
        gradient.setColorAt(1, QColor(160, 210, 240));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(255, 255, 255, 60));
        // The stripes lean to the right by the full height, so they start that far left of the
        // edge. At a height of 40 the first runs from (-40, 40) to (0, 0); starting at 0 would
        // leave the top left triangle bare.
        for (int x = -height(); x < width(); x += 8)
            painter.drawLine(x, height(), x + height(), 0);
    }
};

QPalette ClassicPalette()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(212, 208, 200));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Midlight, QColor(230, 228, 222));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Shadow, QColor(64, 64, 64));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Window, QColor(236, 233, 216));
    return p;
}

// A close icon of 21 x 14: a blue cross on grey.
SkinIconHandle CloseIcon()
{
    QImage image(21, 14, QImage::Format_ARGB32);
    image.fill(QColor(190, 190, 196));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(30, 70, 200), 2));
    // The two strokes cross at (10, 7), the middle of the 21 x 14 icon.
    painter.drawLine(6, 3, 14, 11);
    painter.drawLine(14, 3, 6, 11);
    // Ends the painting before the image is passed on.
    painter.end();
    return SkinIconFromImage(image);
}

// An enter bar of 85 x 21: blue with rounded ends on white corners (white is its key colour).
SkinBitmapHandle EnterBitmap()
{
    // This format has no alpha, so the see-through corners rest on the key colour given to
    // AttachBitmaps.
    auto image = std::make_unique<QImage>(85, 21, QImage::Format_RGB32);
    image->fill(Qt::white);
    QPainter painter(image.get());
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, 85, 21), 10, 10);
    // Antialiasing is off, so the curve has hard edges: a pixel is either plain blue or exactly
    // the white of the key, with no pale fringe between.
    painter.fillPath(bar, QColor(40, 90, 200));
    // The lettering is white too, so its solid pixels equal the key colour just as the corners do.
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 85, 21), Qt::AlignCenter, QStringLiteral("进入 Enter"));
    // The painter has to let go of the image before its ownership passes to the handle.
    painter.end();
    return image;
}

struct Kind {
    const char* name;
    // Called once per state, so a cell never inherits flags from the one before it.
    std::function<std::unique_ptr<CSkinButton>()> make;
};

// Builds a Shown<Button> rather than a plain Button, since SetHover looks for that type. Button
// must be named at the call, because it cannot be deduced from a lambda.
template <class Button>
std::unique_ptr<CSkinButton> Make(const std::function<void(Shown<Button>&)>& setUp)
{
    auto button = std::make_unique<Shown<Button>>();
    button->setText(QStringLiteral("&Enter"));
    // Runs after the text is set, so a kind can clear or replace it.
    setUp(*button);
    return button;
}

struct State {
    const char* name;
    // Passed to Render as its ODS_ flags; the fields below are applied to the button itself
    // beforehand.
    unsigned itemState;
    bool hover;
    bool asDefault;
    bool checked;
    bool transparent;
};

// The hover setter exists only in Shown, so the button is cast to each type that Make is used
// with. Another button class needs its own branch here; without one its hover columns would
// silently look like the resting ones.
void SetHover(CSkinButton& button, bool hover)
{
    if (auto* skin = dynamic_cast<Shown<CSkinButton>*>(&button))
        skin->SetHover(hover);
    else if (auto* frame = dynamic_cast<Shown<CFrameButton>*>(&button))
        frame->SetHover(hover);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when it is constructed. With nothing
    // set it draws offscreen and needs no display; a platform chosen by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Changing the style can put the palette back to its defaults, so the palette goes in after
    // it.
    QApplication::setPalette(ClassicPalette());
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery.png");

    const std::vector<Kind> kinds = {
        {"skin, flat", [] { return Make<CSkinButton>([](auto&) {}); }},
        {"skin, 3-D", [] { return Make<CSkinButton>([](auto& b) { b.SetFlat(false, false); }); }},
        {"skin, flat focus rect",
         [] { return Make<CSkinButton>([](auto& b) { b.SetFlatFocusRect(true); }); }},
        {"skin, icon + grey",
         [] {
             // Clears the text that Make has set, so the icon stands alone.
             return Make<CSkinButton>([](auto& b) {
                 b.setText(QString());
                 b.AttachIcons(CloseIcon(), SKIN_GRAY_ICON);
             });
         }},
        {"skin, icon left + text",
         [] { return Make<CSkinButton>([](auto& b) { b.AttachIcons(CloseIcon(), nullptr); }); }},
        {"skin, bitmap (key white)",
         [] {
             return Make<CSkinButton>([](auto& b) {
                 b.setText(QString());
                 b.AttachBitmaps(EnterBitmap(), 0xFFFFFF, nullptr, 0);
             });
         }},
        {"frame, plain", [] { return Make<CFrameButton>([](auto& b) { b.ShiftColor(SKINCLR_FACE_HOT, 30, false); }); }},
        {"frame, round",
         [] {
             // The same colour shift as the plain row, so the round frame is the one difference
             // between the two.
             return Make<CFrameButton>([](auto& b) {
                 b.ShiftColor(SKINCLR_FACE_HOT, 30, false);
                 b.SetRoundFrame(true);
             });
         }},
        {"frame, bitmap (intro)",
         [] {
             return Make<CFrameButton>([](auto& b) {
                 b.setText(QString());
                 b.AttachBitmaps(EnterBitmap(), 0xFFFFFF, nullptr, 0);
                 b.ShiftColor(SKINCLR_FACE_HOT, 30, false);
             });
         }},
    };
    // The flags after the item state are hover, default, checked and transparent. The pressed
    // states also set hover, as the pointer is over a button while it is clicked.
    const std::vector<State> states = {
        {"rest", 0, false, false, false, false},
        {"hot", 0, true, false, false, false},
        {"pressed", ODS_SELECTED, true, false, false, false},
        {"focused", ODS_FOCUS, false, false, false, false},
        {"default", 0, false, true, false, false},
        {"disabled", ODS_DISABLED, false, false, false, false},
        {"checked", 0, false, false, true, false},
        {"transparent", 0, false, false, false, true},
        {"transp. hot", 0, true, false, false, true},
        {"transp. pressed", ODS_SELECTED, true, false, false, true},
    };

    // Ten states and nine kinds give 150 + 10 * 112 = 1270 by 24 + 9 * 40 = 384 pixels, doubled to
    // 2540 x 768 at the end.
    const int width = kLabelW + kCellW * static_cast<int>(states.size());
    const int height = kHeaderH + kCellH * static_cast<int>(kinds.size());
    QImage sheet(width, height, QImage::Format_RGB32);
    // The same colour as Window in ClassicPalette.
    sheet.fill(QColor(236, 233, 216));
    QPainter painter(&sheet);
    QFont labelFont;
    labelFont.setPixelSize(11);
    painter.setFont(labelFont);
    painter.setPen(Qt::black);
    for (std::size_t s = 0; s < states.size(); ++s)
        painter.drawText(QRect(kLabelW + kCellW * static_cast<int>(s), 0, kCellW, kHeaderH), Qt::AlignCenter,
                         QString::fromLatin1(states[s].name));

    Backdrop backdrop;
    // Leaves 10 pixels at each side of the button and 6 above and below, matching the position
    // given to Bind.
    backdrop.resize(kButtonW + 20, kButtonH + 12);
    // A child of the backdrop behind the buttons' top left corner: the parent copy shows it too.
    QWidget behind(&backdrop);
    // The button starts at (10, 6), so this patch reaches 24 x 12 pixels into its top left corner.
    behind.setGeometry(0, 0, 34, 18);
    QPalette patch = behind.palette();
    patch.setColor(QPalette::Window, QColor(250, 200, 60));
    behind.setPalette(patch);
    // A plain child widget does not paint its palette's Window colour unless this is set.
    behind.setAutoFillBackground(true);
    // Shown after the patch was added, so the patch becomes visible with it.
    backdrop.show();

    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int y = kHeaderH + kCellH * static_cast<int>(k);
        painter.drawText(QRect(6, y, kLabelW - 6, kCellH), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromLatin1(kinds[k].name));
        for (std::size_t s = 0; s < states.size(); ++s) {
            const State& state = states[s];
            std::unique_ptr<CSkinButton> button = kinds[k].make();
            // Checked wins over default, though no state sets both; 0 is an ordinary push button.
            const std::uint32_t type = state.checked ? BS_AUTOCHECKBOX : state.asDefault ? BS_DEFPUSHBUTTON : 0;
            QWidget plain;
            plain.resize(backdrop.size());
            button->Bind(state.transparent ? static_cast<QWidget*>(&backdrop) : &plain, 1,
                         WS_VISIBLE | WS_TABSTOP | type, QRect(10, 6, kButtonW, kButtonH));
            if (state.checked)
                button->SetCheckState(1, false);
            // Comes after Bind because the parent's background is what a transparent button
            // copies.
            if (state.transparent)
                button->SetTransparent(false);
            SetHover(*button, state.hover);
            const QImage picture = button->Render(state.itemState);
            const int x = kLabelW + kCellW * static_cast<int>(s) + (kCellW - kButtonW) / 2;
            painter.drawImage(x, y + (kCellH - kButtonH) / 2, picture);
            // The button is held by the unique_ptr and is also a child of its parent. plain is
            // declared later and so destroyed first; it would delete the button, and the
            // unique_ptr would then delete it again. Taking it off the parent leaves one owner.
            button->setParent(nullptr);
        }
    }
    painter.end();

    // Fast scaling does not blend, so each pixel becomes an exact 2 x 2 block.
    const QImage doubled = sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The format follows from the file name's ending, so an unknown ending fails here just like a
    // path that cannot be written.
    if (!doubled.save(out)) {
        std::fprintf(stderr, "skin_gallery: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
