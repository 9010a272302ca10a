// SPDX-License-Identifier: MIT
#include "ui/SwipeDialog.h"

#include <QAccessible>
#include <QCoreApplication>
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

constexpr std::array<int, 3> kTrackLabels = {ctl::kSwipeTrack1, ctl::kSwipeTrack2, ctl::kSwipeTrack3};

}  // namespace

CSwipeDialog::CSwipeDialog(QWidget* parent, const FormatSettings& format, Language language, SimulateFn simulate)
    : QDialog(parent),
      m_format(format),
      m_language(language),
      m_simulate(std::move(simulate)),
      m_announcer([](QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); })
{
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
        const auto* const it = std::ranges::find(captions, id, &Caption::id);
        return it == captions.end() ? QString() : FromView(it->text);
    };
    setWindowTitle(caption(kWindowTitle));

    for (const ControlTemplate& control : kSwipeTemplate) {
        QWidget* widget = nullptr;
        if (control.id == ctl::kSwipeCapture) {
            m_capture = new CSwipeCapture(this);
            m_capture->setAccessibleName(Words(kSwipeCaptureName.chinese, kSwipeCaptureName.english));
            widget = m_capture;
        } else if (control.kind == ControlKind::PushButton) {
            auto* button = new QPushButton(caption(control.id), this);
            button->setAutoDefault(false);
            widget = button;
        } else {
            auto* label = new QLabel(caption(control.id), this);
            // What a label shows may come from a swipe: never markup, never selectable, so never copied.
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            const bool oneLine = (control.styles & style::kVCentre) != 0;
            label->setWordWrap(!oneLine);
            label->setAlignment(Qt::AlignLeft | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
            if ((control.styles & style::kSunken) != 0) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setContentsMargins(2, 0, 2, 0);
            }
            widget = label;
        }
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(m_base.ToPixels(control.x, control.y, control.width, control.height));
    }
    QFont bold = font;
    bold.setBold(true);
    Label(ctl::kSwipeVerdict)->setFont(bold);
    Button(ctl::kSwipeSimulate)->setVisible(static_cast<bool>(m_simulate));

    connect(Button(ctl::kSwipeStart), &QPushButton::clicked, this, &CSwipeDialog::OnStart);
    connect(Button(ctl::kSwipeSimulate), &QPushButton::clicked, this, &CSwipeDialog::OnSimulate);
    connect(Button(ctl::kSwipeClose), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_capture, &CSwipeCapture::SwipeEnded, this, &CSwipeDialog::OnSwipeEnded);
    connect(m_capture, &CSwipeCapture::Abandoned, this, [this] { SetState(SwipeState::Ready); });
    connect(m_capture, &CSwipeCapture::KeyTaken, this, [this] {
        // How many keys, never which: the count tells the user the reader is typing. It is drawn,
        // not told: a screen reader would read out a number per key.
        m_capture->SetText(Words(kSwipeKeysSeen.chinese, kSwipeKeysSeen.english).arg(m_capture->KeyCount()));
    });
    MarkForScreenReaders();
}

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

void CSwipeDialog::OnStart()
{
    ClearReport();
    SetState(SwipeState::Listening);
    m_capture->Start(ExpectedCrCount(m_format));
}

// The simulated reader types into the capture area as a reader does: key events, one by one.
void CSwipeDialog::OnSimulate()
{
    if (!m_simulate) return;
    OnStart();
    std::vector<KeyRecord> keys = m_simulate();
    for (const KeyRecord& key : keys) {
        QKeyEvent* event = key.cr
                               ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"))
                               : new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                               QString::fromUcs4(&key.character, 1));
        QCoreApplication::postEvent(m_capture, event);
    }
    Wipe(keys);
}

void CSwipeDialog::OnSwipeEnded(const std::vector<KeyRecord>& keys)
{
    m_report = CheckSwipe(keys, m_format);
    ShowReport();
    SetState(SwipeState::Result);
}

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
    m_capture->setStyleSheet(state == SwipeState::Listening ? QStringLiteral("CSwipeCapture { border: 2px solid "
                                                                             "palette(highlight); }")
                                                            : QString());
    Announce(*Label(ctl::kSwipeState), words);
}

// Screen readers hear a changed text as the name of its label changing.
void CSwipeDialog::Announce(QWidget& widget, const QString& text)
{
    widget.setAccessibleName(text);
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    m_announcer(event);
}

void CSwipeDialog::ClearReport()
{
    for (const int id : {ctl::kSwipeVerdict, ctl::kSwipeTrack1, ctl::kSwipeTrack2, ctl::kSwipeTrack3, ctl::kSwipeCr,
                         ctl::kSwipeHints}) {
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
    if (const std::string why = UnverifiableText(m_report, m_language); !why.empty()) {
        verdict += (en ? QStringLiteral(" (") : QStringLiteral("（")) + QString::fromStdString(why) +
                   (en ? QStringLiteral(")") : QStringLiteral("）"));
    }
    QLabel& verdictLabel = *Label(ctl::kSwipeVerdict);
    QPalette palette = verdictLabel.palette();
    palette.setColor(QPalette::WindowText, VerdictColour(m_report.verdict));
    verdictLabel.setPalette(palette);
    verdictLabel.setText(verdict);

    const bool checked = m_report.unverifiable == Unverifiable::No || m_report.unverifiable == Unverifiable::ReadError;
    for (std::size_t t = 0; t < 3; ++t) {
        const TrackVerdict& v = m_report.tracks[t];
        QString line;
        if (checked) {
            line = QString::fromStdString(TrackText(t, v, m_language));
            if (!v.masked.empty()) line += QLatin1Char('\n') + QString::fromStdString(v.masked);
        }
        Label(kTrackLabels.at(t))->setText(line);
    }
    Label(ctl::kSwipeCr)
        ->setText(checked ? (en ? QStringLiteral("CR: ") : QStringLiteral("回车：")) +
                                FromView(CrText(m_report.cr, m_language))
                          : QString());
    QStringList hints;
    for (const SwipeHint hint : m_report.hints) hints << FromView(HintText(hint, m_language));
    Label(ctl::kSwipeHints)->setText(hints.join(QLatin1Char('\n')));

    AnnounceReport();
}

}  // namespace ovrin
