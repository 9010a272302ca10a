// SPDX-License-Identifier: MIT
#include "ui/SwipeDialog.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "reader/SwipeTexts.h"
#include "ui/SwipeCapture.h"
#include "ui/TemplateFonts.h"

namespace ovrin {

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The verdict's colour: green matches, red does not, amber cannot tell; dark enough to read on
// the window's background.
QColor VerdictColour(SwipeVerdict verdict)
{
    // Without a default case, a compiler that warns about unhandled enumerators points here when a
    // verdict is added. The black below serves only a value outside the enumeration.
    switch (verdict) {
        case SwipeVerdict::Matches:
            return {0, 110, 0};
        case SwipeVerdict::DoesNotMatch:
            return {190, 0, 0};
        case SwipeVerdict::CannotVerify:
            return {150, 90, 0};
    }
    return {0, 0, 0};
}

// Both arrays are indexed by track, counted from 0, so entry 1 of each belongs to track 2.
// ShowReport walks them together with the report's tracks.
constexpr std::array<int, 3> kTrackLabels = {ctl::kSwipeTrack1, ctl::kSwipeTrack2, ctl::kSwipeTrack3};
constexpr std::array<int, 3> kMaskedLabels = {ctl::kSwipeMasked1, ctl::kSwipeMasked2, ctl::kSwipeMasked3};
constexpr int kRowGap = 2;     // dialog units between stacked texts
constexpr int kMarginBelow = 6;

bool IsMasked(int id)
{
    return std::ranges::find(kMaskedLabels, id) != kMaskedLabels.end();
}

// A masked track has no spaces to break at: cut into rows of as many characters as fit.
QString WrapFixed(const QString& text, const QFont& font, int width)
{
    // If ten characters fit, a text of 23 becomes rows of 10, 10 and 3 with a line feed between
    // them and none at the end. Relayout counts those line feeds to find the height.
    const QFontMetrics metrics(font);
    QString out;
    QString row;
    // Goes by whole code points, so that a surrogate pair is never split between two rows.
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        const QString next = row + QString::fromUcs4(&c, 1);
        // The test for an empty row lets a character wider than the whole width still have a row
        // of its own, instead of leaving a blank row before it.
        if (!row.isEmpty() && metrics.horizontalAdvance(next) > width) {
            out += row + QLatin1Char('\n');
            row = QString::fromUcs4(&c, 1);
        } else {
            row = next;
        }
    }
    return out + row;
}

}  // namespace

CSwipeDialog::CSwipeDialog(QWidget* parent, const FormatSettings& format, Language language, SimulateFn simulate)
    : QDialog(parent),
      m_format(format),
      m_language(language),
      m_simulate(std::move(simulate)),
      m_announcer([](QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); })
{
    // The controls come first: SetState writes to the labels and the capture area, and Button
    // finds only what has been created.
    CreateControls();
    SetState(SwipeState::Ready);
    Button(ctl::kSwipeStart)->setFocus();
}

CSwipeDialog::~CSwipeDialog() = default;

void CSwipeDialog::CreateControls()
{
    InstallFontSubstitutions();
    const QFont font = TemplateFont(kSetupFace, kSetupPoints);
    setFont(font);
    m_base = DialogBase::FromFont(font);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(m_base.ToPixelsX(kSwipeWidth), m_base.ToPixelsY(kSwipeHeight));

    const auto& captions = m_language == Language::English ? kSwipeEnglishCaptions : kSwipeChineseCaptions;
    const auto caption = [&captions](int id) {
        // An id without an entry in the table gets an empty caption rather than failing.
        const auto* const it = std::ranges::find(captions, id, &Caption::id);
        return it == captions.end() ? QString() : FromView(it->text);
    };
    setWindowTitle(caption(kWindowTitle));

    for (const ControlTemplate& control : kSwipeTemplate) {
        QWidget* widget = nullptr;
        // Told apart by its id, not its kind: the capture area is a widget class of its own. As a
        // child of the dialog it is deleted with it, like the buttons and labels below.
        if (control.id == ctl::kSwipeCapture) {
            m_capture = new CSwipeCapture(this);
            m_capture->setAccessibleName(Words(kSwipeCaptureName.chinese, kSwipeCaptureName.english));
            widget = m_capture;
        } else if (control.kind == ControlKind::PushButton) {
            auto* button = new QPushButton(caption(control.id), this);
            // Qt makes push buttons in a dialog auto-default, and Enter could then press one that
            // does not have the focus.
            button->setAutoDefault(false);
            widget = button;
        } else {
            auto* label = new QLabel(caption(control.id), this);
            // What a label shows may come from a swipe: never markup, never selectable, so never copied.
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            // The style decides wrapping here, and Relayout later asks the label's wordWrap
            // whether its height has to be measured.
            const bool oneLine = (control.styles & style::kVCentre) != 0;
            label->setWordWrap(!oneLine);
            label->setAlignment(Qt::AlignLeft | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
            if ((control.styles & style::kSunken) != 0) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setContentsMargins(2, 0, 2, 0);
            }
            widget = label;
        }
        // The decimal id is the key by which Label, Button and Relayout find the widget again, so
        // it must be unique among the dialog's direct children.
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(m_base.ToPixels(control.x, control.y, control.width, control.height));
    }
    QFont bold = font;
    bold.setBold(true);
    Label(ctl::kSwipeVerdict)->setFont(bold);
    // Fixed width, so that the '*' of a masked track can be counted.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // A font sized in pixels reports a point size of -1; the fixed font then keeps the system's
    // size.
    if (font.pointSizeF() > 0) fixed.setPointSizeF(font.pointSizeF());
    for (const int id : kMaskedLabels) Label(id)->setFont(fixed);
    // Without a function to call, the button is hidden but still exists, so Button and Relayout go
    // on finding it.
    Button(ctl::kSwipeSimulate)->setVisible(static_cast<bool>(m_simulate));

    connect(Button(ctl::kSwipeStart), &QPushButton::clicked, this, &CSwipeDialog::OnStart);
    connect(Button(ctl::kSwipeSimulate), &QPushButton::clicked, this, &CSwipeDialog::OnSimulate);
    connect(Button(ctl::kSwipeClose), &QPushButton::clicked, this, &QDialog::reject);
    // Both objects live in one thread, so the slot runs inside the signal. That matters because
    // the capture wipes its keys as soon as the signal returns.
    connect(m_capture, &CSwipeCapture::SwipeEnded, this, &CSwipeDialog::OnSwipeEnded);
    connect(m_capture, &CSwipeCapture::Abandoned, this, [this] { SetState(SwipeState::Ready); });
    connect(m_capture, &CSwipeCapture::TimedOut, this, [this] { SetState(SwipeState::NoSwipe); });
    connect(m_capture, &CSwipeCapture::KeyTaken, this, [this] {
        // How many keys, never which: the count tells the user the reader is typing. It is drawn,
        // not told: a screen reader would read out a number per key.
        m_capture->SetText(Words(kSwipeKeysSeen.chinese, kSwipeKeysSeen.english).arg(m_capture->KeyCount()));
    });
    MarkForScreenReaders();
}

// Null when no direct child of that class bears the id. The capture area is not a QLabel, so it
// cannot be had this way; callers use the result unchecked and must pass the id of a label.
QLabel* CSwipeDialog::Label(int id) const
{
    return findChild<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QPushButton* CSwipeDialog::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QString CSwipeDialog::Words(std::string_view chinese, std::string_view english) const
{
    return FromView(m_language == Language::English ? english : chinese);
}

// The old report goes first, so that no earlier verdict stands beside the new swipe. The state is
// set before Start moves the focus, so the capture area already describes itself as listening when
// the focus arrives.
void CSwipeDialog::OnStart()
{
    ClearReport();
    SetState(SwipeState::Listening);
    m_capture->Start();
}

// The simulated reader types into the capture area as a reader does: key events, one by one.
void CSwipeDialog::OnSimulate()
{
    if (!m_simulate) return;
    std::vector<KeyRecord> keys = m_simulate();
    if (keys.empty()) {
        // No reader to type: say so rather than listen for a swipe that cannot come.
        m_capture->Cancel();
        ClearReport();
        SetState(SwipeState::NoReader);
        return;
    }
    // Listening has to begin before the events arrive, since the capture takes keys only after
    // Start. Posted events wait for the event loop, so they are handled after this method returns.
    OnStart();
    for (const KeyRecord& key : keys) {
        // The two forms match what the capture tells apart: Key_Return counts as a CR, while
        // Key_unknown is taken by its text alone. The event queue owns each event once it is
        // posted.
        QKeyEvent* event = key.cr
                               ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"))
                               : new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                               QString::fromUcs4(&key.character, 1));
        QCoreApplication::postEvent(m_capture, event);
    }
    // The posted events carry their own text, so the list can be wiped before they are delivered.
    Wipe(keys);
}

// The keys may be read only during this call. What the dialog shows afterwards comes from the
// report made here.
void CSwipeDialog::OnSwipeEnded(const std::vector<KeyRecord>& keys)
{
    m_report = CheckSwipe(keys, m_format);
    ShowReport();
    SetState(SwipeState::Result);
}

// The one place where the state changes, so that the state line, the capture's text, its border
// and the layout stay in step. The state's number is the index into both text tables, which must
// follow the order of SwipeState; at() throws for a state without an entry.
void CSwipeDialog::SetState(SwipeState state)
{
    m_state = state;
    const auto& text = kSwipeStateTexts.at(static_cast<std::size_t>(state));
    const QString words = Words(text.chinese, text.english);
    Label(ctl::kSwipeState)->setText(words);
    // The capture has the focus after a swipe: a new description would be read out over the
    // result's announcement, so there it says nothing more.
    m_capture->setAccessibleDescription(state == SwipeState::Result ? QString() : words);
    const auto& inside = kSwipeCaptureTexts.at(static_cast<std::size_t>(state));
    m_capture->SetText(Words(inside.chinese, inside.english));
    m_capture->SetHighlighted(state == SwipeState::Listening);
    Relayout();
    Announce(*Label(ctl::kSwipeState), words);
}

// Each text as high as it wraps to, one under the other, and the window as high as they need.
void CSwipeDialog::Relayout()
{
    // The first control of the template gives the top of the stack and the width of every text;
    // the others supply only their left edge and their own height.
    const QRect first = m_base.ToPixels(kSwipeTemplate.front().x, kSwipeTemplate.front().y,
                                        kSwipeTemplate.front().width, kSwipeTemplate.front().height);
    const int width = first.width();
    int y = first.y();
    int buttonsY = 0;
    for (const ControlTemplate& control : kSwipeTemplate) {
        auto* widget = findChild<QWidget*>(QString::number(control.id), Qt::FindDirectChildrenOnly);
        if (widget == nullptr) continue;
        const QRect place = m_base.ToPixels(control.x, control.y, control.width, control.height);
        if (control.kind == ControlKind::PushButton) {
            // The first button fixes the row for all of them, with 0 meaning not yet fixed, so the
            // template must list the buttons after the texts. If the texts end at 180 with a gap
            // of 4 and the template puts the button at 160, the row is at 184; if they end at 120,
            // it stays at 160.
            if (buttonsY == 0) buttonsY = std::max(y + m_base.ToPixelsY(kRowGap), place.y());
            widget->setGeometry(place.x(), buttonsY, place.width(), place.height());
            continue;
        }
        auto* label = qobject_cast<QLabel*>(widget);
        // The intro, the state line and the capture area are shown in every state. The rest belong
        // to the report and take no room while empty.
        const bool report = control.id != ctl::kSwipeIntro && control.id != ctl::kSwipeState &&
                            control.id != ctl::kSwipeCapture;
        if (label != nullptr && report && label->text().isEmpty()) {
            // The height is zero but the width is kept, because ShowReport wraps a masked track to
            // its label's current width before the next layout.
            label->setGeometry(place.x(), y, width, 0);
            continue;  // nothing to show: no blank row
        }
        int height = place.height();
        // A report's texts take the height they wrap to; the others keep at least their place's.
        if (label != nullptr && label->wordWrap()) {
            height = report ? label->heightForWidth(width) : std::max(height, label->heightForWidth(width));
        }
        if (label != nullptr && IsMasked(control.id)) {
            // Lines at the face's spacing, or what the label itself needs where the face's ink rounds
            // up past it (Nimbus Mono, say).
            const int lines = static_cast<int>(label->text().count(u'\n') + 1);
            height = std::max(QFontMetrics(label->font()).lineSpacing() * lines, label->sizeHint().height());
        }
        widget->setGeometry(place.x(), y, width, height);
        y += height + m_base.ToPixelsY(kRowGap);
    }
    const int bottom = buttonsY + m_base.ToPixelsY(16) + m_base.ToPixelsY(kMarginBelow);
    // Worked out afresh each time, so the window shrinks again when a report is cleared, but never
    // below the template's height.
    setFixedSize(m_base.ToPixelsX(kSwipeWidth), std::max(m_base.ToPixelsY(kSwipeHeight), bottom));
}

// Screen readers hear a changed text as the name of its label changing.
void CSwipeDialog::Announce(QWidget& widget, const QString& text)
{
    // The name is set before the event goes out, so that a screen reader asking for it in reply
    // gets the new text.
    widget.setAccessibleName(text);
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    m_announcer(event);
}

// Names and descriptions are emptied along with the texts, or a screen reader could still read out
// the last result. Nothing is laid out here: both callers go on to SetState, whose Relayout closes
// the emptied rows.
void CSwipeDialog::ClearReport()
{
    for (const int id : {ctl::kSwipeVerdict, ctl::kSwipeTrack1, ctl::kSwipeMasked1, ctl::kSwipeTrack2,
                         ctl::kSwipeMasked2, ctl::kSwipeTrack3, ctl::kSwipeMasked3, ctl::kSwipeCr, ctl::kSwipeHints}) {
        Label(id)->clear();
        Label(id)->setAccessibleName(QString());
        Label(id)->setAccessibleDescription(QString());
    }
    Label(ctl::kSwipeVerdict)->hide();
}

void CSwipeDialog::ShowReport()
{
    const bool en = m_language == Language::English;
    QString verdict = (en ? QStringLiteral("Verdict: ") : QStringLiteral("结果：")) +
                      FromView(VerdictText(m_report.verdict, m_language));
    // The reason is added in brackets only when there is one. Chinese uses full-width brackets,
    // which need no space before them.
    if (const std::string why = UnverifiableText(m_report, m_language); !why.empty()) {
        verdict += (en ? QStringLiteral(" (") : QStringLiteral("（")) + QString::fromStdString(why) +
                   (en ? QStringLiteral(")") : QStringLiteral("）"));
    }
    QLabel& verdictLabel = *Label(ctl::kSwipeVerdict);
    QPalette palette = verdictLabel.palette();
    // WindowText is the role a label draws its text in. It is set for every report, so the colour
    // of the previous verdict does not linger.
    palette.setColor(QPalette::WindowText, VerdictColour(m_report.verdict));
    verdictLabel.setPalette(palette);
    verdictLabel.setText(verdict);

    // Tracks and CR are reported when the swipe could be checked or ended in a read error. For any
    // other reason their labels are emptied, and Relayout leaves out their rows.
    const bool checked = m_report.unverifiable == Unverifiable::No || m_report.unverifiable == Unverifiable::ReadError;
    for (std::size_t t = 0; t < 3; ++t) {
        const TrackVerdict& v = m_report.tracks[t];
        Label(kTrackLabels.at(t))->setText(checked ? QString::fromStdString(TrackText(t, v, m_language)) : QString());
        QLabel& masked = *Label(kMaskedLabels.at(t));
        // Wrapped with the label's own font and width, so the rows fit as drawn. The fallback
        // width serves only a label that has no width yet.
        masked.setText(checked && !v.masked.empty()
                           ? WrapFixed(QString::fromStdString(v.masked), masked.font(), masked.width() > 0
                                                                                            ? masked.width()
                                                                                            : m_base.ToPixelsX(326))
                           : QString());
    }
    Label(ctl::kSwipeCr)
        ->setText(checked ? (en ? QStringLiteral("CR: ") : QStringLiteral("回车：")) +
                                QString::fromStdString(CrLine(m_report, m_language))
                          : QString());
    QStringList hints;
    for (const SwipeHint hint : m_report.hints) hints << FromView(HintText(hint, m_language));
    // The heading is added only when hints follow it; without hints the joined text is empty and
    // the label takes no room.
    if (!hints.isEmpty()) hints.prepend(Words(kSwipeHintLabel.chinese, kSwipeHintLabel.english));
    Label(ctl::kSwipeHints)->setText(hints.join(QLatin1Char('\n')));
    // The new texts change how high the rows are, so they are placed before the result is
    // announced.
    Relayout();

    AnnounceReport();
}

}  // namespace ovrin
