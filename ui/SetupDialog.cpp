// SPDX-License-Identifier: MIT
#include "ui/SetupDialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>

#include <algorithm>
#include <optional>

#include "ui/AboutDialog.h"
#include "ui/Accessibility.h"
#include "ui/Language.h"
#include "ui/SentinelValidator.h"
#include "ui/TemplateFonts.h"

namespace ovrin {
namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment StaticAlignment(unsigned styles)
{
    const Qt::Alignment horizontal = (styles & style::kRight)    ? Qt::AlignRight
                                     : (styles & style::kCentre) ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    // Statics draw from their top edge unless told to centre their one line.
    return horizontal | ((styles & style::kVCentre) ? Qt::AlignVCenter : Qt::AlignTop);
}

// Applies what a static's template says to a label, plain or self-drawing.
void StyleStatic(QLabel& label, const ControlTemplate& control)
{
    label.setAlignment(StaticAlignment(control.styles));
    // Statics of this kind wrap at word boundaries, except a centred single line.
    label.setWordWrap((control.styles & style::kVCentre) == 0);
    if (control.styles & style::kSunken) {
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label.setLineWidth(1);
    }
}

// How far below the top of its line a single line of text in this font stands on its baseline,
// as the painter lays it out: fallback faces for characters the font lacks can raise the line.
qreal LineAscent(const QFont& font, const QString& text)
{
    QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.ascent();
}

// Under a dark palette the style draws an edit's frame a shade darker than the window, about the
// colour of the edit's own base, and the palette's mid tone hardly differs from the window: edit
// borders and group frames vanish. There they are drawn halfway between the window and its text;
// under a light palette the edits keep the style's own frame and the groups the mid tone.
std::optional<QColor> DarkPaletteFrame(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    if (window.lightness() >= text.lightness()) return std::nullopt;
    const auto mix = [](int a, int b) { return a + (b - a) * 45 / 100; };
    return QColor(mix(window.red(), text.red()), mix(window.green(), text.green()), mix(window.blue(), text.blue()));
}

void FitEditBorder(QLineEdit& edit, const QPalette& palette)
{
    const std::optional<QColor> frame = DarkPaletteFrame(palette);
    edit.setStyleSheet(!frame ? QString()
                              : QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 2px;"
                                               " background: palette(base); padding: 0px; }")
                                    .arg(frame->name()));
}

}  // namespace

CSetupDialog::CSetupDialog(HidTransport& transport, MessageBoxFn messageBox, ReaderLinkOptions linkOptions,
                           const TestSwipeSource* testSwipe)
    : QDialog(nullptr),
      m_messageBox(std::move(messageBox)),
      m_link(transport, *this, std::move(linkOptions)),
      m_hIcon(QStringLiteral(":/icons/128.png")),
      m_sysMenu(*this, [this](unsigned nID) { OnSysCommand(nID); })
{
    g_bEnglish = 0;  // every run starts in Chinese
    CreateControls();
    CreateSwipeButton(testSwipe);
    ConnectHandlers();
    OnInitDialog();
}

CSetupDialog::~CSetupDialog() = default;

void CSetupDialog::CreateControls()
{
    InstallFontSubstitutions();
    const QFont font = TemplateFont(kSetupFace, kSetupPoints);
    setFont(font);
    m_base = DialogBase::FromFont(font);

    // A title bar, a minimize box and no maximize box; a window of its own, so it has its own
    // taskbar entry; a fixed frame.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(m_base.ToPixelsX(kSetupWidth), m_base.ToPixelsY(kSetupHeight));
    setWindowTitle(FromView(kSetupTitle));
    for (const ControlTemplate& control : kSetupTemplate) {
        const QRect rect = m_base.ToPixels(control.x, control.y, control.width, control.height);
        const QString caption = FromView(control.caption);
        QWidget* widget = nullptr;
        switch (control.id) {
        case ctl::kStatus: BindLabel(m_lblStatus, control); continue;
        case ctl::kGuide: BindGuideCaption(control); continue;
        case ctl::kGuide1: BindLabel(m_lblGuide1, control); continue;
        case ctl::kGuide2: BindLabel(m_lblGuide2, control); continue;
        case ctl::kNote: BindLabel(m_lblNote, control); continue;
        default: break;
        }
        switch (control.kind) {
        case ControlKind::GroupBox: widget = new QGroupBox(caption, this); break;
        case ControlKind::PushButton: widget = new QPushButton(caption, this); break;
        case ControlKind::AutoRadio: widget = new QRadioButton(caption, this); break;
        case ControlKind::AutoCheck: widget = new QCheckBox(caption, this); break;
        case ControlKind::Static: {
            auto* label = new QLabel(caption, this);
            StyleStatic(*label, control);
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(caption, this);
            if (control.styles & style::kCentre) edit->setAlignment(Qt::AlignCenter);
            widget = edit;
            break;
        }
        }
        if (control.id != ctl::kNone) widget->setObjectName(QString::number(control.id));
        if (control.kind == ControlKind::AutoRadio || control.kind == ControlKind::PushButton ||
            control.kind == ControlKind::AutoCheck) {
            widget->setFocusPolicy((control.styles & style::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        }
        if (control.kind == ControlKind::AutoRadio || control.kind == ControlKind::AutoCheck) {
            ClickOnAccessibleToggle(*static_cast<QAbstractButton*>(widget));
        }
        // The window has no default button: none is drawn as one, and Enter is handled below.
        if (auto* push = qobject_cast<QPushButton*>(widget)) push->setAutoDefault(false);
        widget->setGeometry(rect);
    }
    // Group boxes as the template draws them: a thin frame, no fill, the caption standing on the
    // frame's top line. The sheet goes on the boxes alone: on the window it would reach every
    // window the main window owns (About, the swipe check, message boxes, menus), and a style
    // sheet's styling draws their texts in the application's font instead of their own.
    const std::optional<QColor> darkFrame = DarkPaletteFrame(palette());
    const QString groupSheet = QStringLiteral(
                                   "QGroupBox { border: 1px solid %3; border-radius: 2px;"
                                   " margin-top: %1px; }"
                                   "QGroupBox::title { subcontrol-origin: margin;"
                                   " subcontrol-position: top left; left: %2px; padding: 0px 2px; }")
                                   .arg(GroupCaptionMiddle())
                                   .arg(m_base.x)
                                   .arg(darkFrame ? darkFrame->name() : QStringLiteral("palette(mid)"));
    for (QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) group->setStyleSheet(groupSheet);
}

void CSetupDialog::BindLabel(CTextLabel& label, const ControlTemplate& control)
{
    label.setParent(this);
    // The window's face serves every label, so one CJK face draws all of the window's Chinese.
    label.StartFromFont(font());
    if (&label == &m_lblStatus) MarkAsStatusLine(label);
    label.setObjectName(QString::number(control.id));
    label.setText(FromView(control.caption));
    StyleStatic(label, control);
    label.setGeometry(m_base.ToPixels(control.x, control.y, control.width, control.height));
    label.show();
}

// Group box 1026 is a frame with a text label for its caption: the label stands on the frame's
// top line and its background brush breaks the line behind the text, as a group box caption does.
void CSetupDialog::BindGuideCaption(const ControlTemplate& control)
{
    const QRect rect = m_base.ToPixels(control.x, control.y, control.width, control.height);
    m_guideFrame = new QGroupBox(this);
    m_guideFrame->setObjectName(QStringLiteral("%1-frame").arg(control.id));
    m_guideFrame->setGeometry(rect);

    m_lblGuide.setParent(this);
    m_lblGuide.StartFromFont(font());
    m_lblGuide.setObjectName(QString::number(control.id));
    m_lblGuide.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblGuide.setContentsMargins(2, 0, 2, 0);
    m_lblGuide.setText(FromView(control.caption));
    m_lblGuide.show();
    m_lblGuide.raise();
    FitGuideCaption();
}

void CSetupDialog::FitGuideCaption()
{
    const ControlTemplate& control = *std::ranges::find(kSetupTemplate, ctl::kGuide, &ControlTemplate::id);
    const QRect rect = m_base.ToPixels(control.x, control.y, control.width, control.height);
    m_lblGuide.adjustSize();
    m_lblGuide.move(rect.x() + m_base.x, rect.y() + GroupCaptionMiddle() - m_lblGuide.height() / 2);
}

// How far below a group box's top edge its frame line runs: through the middle of its caption.
int CSetupDialog::GroupCaptionMiddle() const
{
    return m_base.y / 2;
}

void CSetupDialog::ConnectHandlers()
{
    const auto onClick = [this](int id, void (CSetupDialog::*handler)()) {
        connect(Button(id), &QAbstractButton::clicked, this, handler);
    };
    onClick(ctl::kChinese, &CSetupDialog::OnChinese);
    onClick(ctl::kEnglish, &CSetupDialog::OnEnglish);
    onClick(ctl::kCrPacket, &CSetupDialog::OnPacketCr);
    onClick(ctl::kCrTrack1, &CSetupDialog::OnTrack1Cr);
    onClick(ctl::kCrTrack2, &CSetupDialog::OnTrack2Cr);
    onClick(ctl::kCrTrack3, &CSetupDialog::OnTrack3Cr);
    onClick(ctl::kFindDevice, &CSetupDialog::OnFindDevice);
    onClick(ctl::kDisconnect, &CSetupDialog::OnDisconnect);
    onClick(ctl::kSetDevice, &CSetupDialog::OnSetDevice);
    onClick(ctl::kSetDefault, &CSetupDialog::OnSetDefaultFormat);
    onClick(ctl::kGetVersion, &CSetupDialog::OnGetVersion);
    // Not handlers: the checked language is the radio group's tab stop, as a platform dialog's is.
    for (const int id : {ctl::kChinese, ctl::kEnglish}) {
        connect(Button(id), &QAbstractButton::toggled, this, &CSetupDialog::UpdateRadioTabStop);
    }
}

void CSetupDialog::UpdateRadioTabStop()
{
    for (const int id : {ctl::kChinese, ctl::kEnglish}) {
        Item(id)->setFocusPolicy(IsChecked(id) ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool CSetupDialog::OnInitDialog()
{
    // The system menu's About item, the same in both languages, where there is a system menu and
    // string 101 has a text.
    if (const QString about = CSystemMenu::ResourceString(kAboutStringId); !about.isEmpty()) {
        m_sysMenu.AppendItem(IDM_ABOUTBOX, about);
    }

    // One image serves as the big and the small icon; the window manager draws the minimized
    // window from it, so the minimized painting needs nothing more here.
    if (!m_hIcon.isNull()) setWindowIcon(m_hIcon);

    m_lblStatus.SetCharHeight(12).SetBold(true).SetForeColor(0x0000FF);
    m_lblGuide.SetCharHeight(12).SetBold(true).SetForeColor(0x0000FF);
    m_lblGuide1.SetFaceName(QStringLiteral("Microsoft Sans Serif")).SetCharHeight(12).SetForeColor(0x0000FF);
    m_lblGuide2.SetFaceName(QStringLiteral("Microsoft Sans Serif")).SetCharHeight(12).SetForeColor(0x0000FF);
    m_lblNote.SetFaceName(QStringLiteral("Microsoft Sans Serif")).SetCharHeight(12).SetForeColor(0x0000FF);

    if (g_bEnglish) {
        SetCheck(ctl::kEnglish, true);
        SetCheck(ctl::kChinese, false);
        OnEnglish();
    } else {
        SetCheck(ctl::kEnglish, false);
        SetCheck(ctl::kChinese, true);
        OnChinese();
    }

    for (const int id : {ctl::kStart1, ctl::kEnd1, ctl::kStart2, ctl::kEnd2, ctl::kStart3, ctl::kEnd3}) {
        auto* edit = static_cast<QLineEdit*>(Item(id));
        edit->setMaxLength(1);
        edit->setValidator(new SentinelValidator(edit));
    }

    FillDefaultFormat();
    FitEditBorders();
    LevelStatusWithCaption();
    Button(ctl::kFindDevice)->setFocus();
    return true;
}

// Focus is drawn from the start, not only once the keyboard has moved it; showing the window
// resets that, so it is set again each time.
void CSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// The status text stands on the same baseline as its caption "状态信息", whatever the two fonts.
void CSetupDialog::LevelStatusWithCaption()
{
    const auto* caption = static_cast<const QLabel*>(Item(ctl::kStatusCaption));
    const qreal captionBaseline =
        caption->y() + caption->contentsRect().top() + LineAscent(caption->font(), caption->text());
    const int statusTop = m_lblStatus.y() + m_lblStatus.frameWidth();
    const qreal top = captionBaseline - statusTop - LineAscent(m_lblStatus.TextFont(), m_lblStatus.text());
    // Inside the frame, which stays on the template's rectangle.
    m_lblStatus.SetTextInset(QMargins(2, std::max(0, qRound(top)), 2, 0));
}

void CSetupDialog::FitEditBorders()
{
    for (const int id : {ctl::kStart1, ctl::kEnd1, ctl::kStart2, ctl::kEnd2, ctl::kStart3, ctl::kEnd3}) {
        FitEditBorder(*static_cast<QLineEdit*>(Item(id)), palette());
    }
}

void CSetupDialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_sysMenu.OnContextMenu(event->globalPos())) {
        event->accept();
    } else {
        QDialog::contextMenuEvent(event);
    }
}

// The system menu's own commands come as the platform's messages, where it has them.
bool CSetupDialog::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    return m_sysMenu.OnNativeEvent(eventType, message, result) || QDialog::nativeEvent(eventType, message, result);
}

// Shift+F10 asks the focused control for its menu, as the Menu key does; the edits show their
// own, everything else the window's.
void CSetupDialog::OpenMenuFromKeyboard()
{
    QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
    const QPoint local = target->rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, local, target->mapToGlobal(local));
    QCoreApplication::sendEvent(target, &menuEvent);
}

void CSetupDialog::OnSysCommand(unsigned nID)
{
    if ((nID & 0xFFF0U) == static_cast<unsigned>(IDM_ABOUTBOX)) {
        CAboutDialog about(this);
        about.exec();
    }
}

// Enter presses the focused push button. Anywhere else it does nothing: a stray Enter in an edit
// or on a radio button must not send a format to the reader, and the window has no default button.
void CSetupDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->parentWidget() == this && button->isEnabled()) button->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        OpenMenuFromKeyboard();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ovrin
