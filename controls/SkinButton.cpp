// SPDX-License-Identifier: MIT
#include "controls/SkinButton.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/SkinSysColor.h"

namespace ovrin {

CSkinButton::CSkinButton(QWidget* parent) : QPushButton(parent), m_shellOpen(DesktopShellOpen())
{
    FreeImages(false);
    ResetColors(false);
    SetLink(nullptr);
    // Moves without a pressed button drive the hover state; the owner drawing covers every pixel.
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);  // nothing is erased behind the owner drawing
    // Connected before anyone else can connect, so the button handles its click before the parent.
    connect(this, &QAbstractButton::clicked, this, &CSkinButton::OnReflectClick);
}

CSkinButton::~CSkinButton()
{
    FreeImages(true);
    m_hOverCursor.reset();
    if (m_menu.HasMenu())
        m_menu.DestroyMenu();
    DropParentCopy();
    m_tipCtrl.Destroy();
}

void CSkinButton::Bind(QWidget* parent, int nId, std::uint32_t dwStyle, const QRect& rect)
{
    setParent(parent);
    m_nId = nId;
    setObjectName(QString::number(nId));
    setGeometry(rect);
    setFocusPolicy((dwStyle & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    PreSubclassWindow(dwStyle);
    if ((dwStyle & WS_VISIBLE) != 0)
        show();
}

void CSkinButton::PreSubclassWindow(std::uint32_t dwStyle)
{
    const std::uint32_t low = dwStyle & 0xFF;
    // Bit 0x2 marks the check-box types, and BS_OWNERDRAW (0x0B) too.
    if ((low & 0x2) != 0)
        m_bCheckMode = true;
    if ((low & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        m_bDefault = true;
    m_dwStyle = (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW;
    // The dialog's own idea of its default button follows the template.
    setDefault(m_bDefault);
    Repaint();
}

std::uint32_t CSkinButton::OnBmSetStyle(std::uint32_t wParam, bool bRedraw)
{
    const std::uint32_t type = wParam & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON)
        m_bDefault = true;
    else if (type == BS_PUSHBUTTON)
        m_bDefault = false;
    if (isDefault() != m_bDefault)
        setDefault(m_bDefault);
    // The style stays owner-drawn whatever the dialog asks for; the higher bits are kept.
    const std::uint32_t owner = (wParam & ~0x14u) | BS_OWNERDRAW;
    m_dwStyle = (m_dwStyle & 0xFFFF0000u) | (owner & 0xFFFFu);
    if (bRedraw)
        Repaint();
    return 0;
}

// The dialog moves its default button as the focus moves among push buttons; the button hears of
// it the way it would hear BM_SETSTYLE.
void CSkinButton::TrackDefaultButton()
{
    if (isDefault() == m_bDefault)
        return;
    const std::uint32_t type = isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Whatever moved the default has already asked for the repaint.
    OnBmSetStyle((m_dwStyle & ~BS_TYPEMASK) | type, false);
}

std::uint32_t CSkinButton::OnBmSetCheck(int wParam)
{
    SetCheckState(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, true);
    return 0;
}

std::uint32_t CSkinButton::OnGetDlgCode() const
{
    return DLGC_BUTTON | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CSkinButton::OnCancelMode()
{
    ClearHover();
}

std::uint32_t CSkinButton::OnMenuChar(QChar ch, unsigned flags, const QMenu* menu) const
{
    if (m_menu.IsMenu(menu))
        return m_menu.MenuChar(ch, flags, menu);
    return 0;
}

QSize CSkinButton::OnMeasureItem(const QMenu* menu, const QAction* item) const
{
    if (m_menu.IsMenu(menu))
        return m_menu.MeasureItem(menu, item);
    return {};
}

std::uint32_t CSkinButton::SetCheckState(int nCheck, bool bRepaint)
{
    if (m_bCheckMode) {
        m_nCheckState = nCheck != 0 ? 1 : 0;
        if (bRepaint)
            Repaint();
    }
    return 0;
}

std::uint32_t CSkinButton::ResetColors(bool bRepaint)
{
    const COLORREF face = GetSkinSysColor(SkinSysColor::BtnFace);
    const COLORREF text = GetSkinSysColor(SkinSysColor::BtnText);
    m_crColors[SKINCLR_FACE_HOT] = face;
    m_crColors[SKINCLR_TEXT_HOT] = text;
    m_crColors[SKINCLR_FACE_NORMAL] = face;
    m_crColors[SKINCLR_TEXT_NORMAL] = text;
    m_crColors[SKINCLR_FACE_FOCUS] = face;
    m_crColors[SKINCLR_TEXT_FOCUS] = text;
    if (bRepaint)
        Repaint();
    return 0;
}

std::uint32_t CSkinButton::ShiftColor(std::uint8_t nSlot, short nDelta, bool bRepaint)
{
    if (nSlot >= SKINCLR_COUNT)
        return SKIN_BAD_SLOT;
    if (nDelta < -255 || nDelta > 255)
        return SKIN_BAD_DELTA;

    const COLORREF color = m_crColors[nSlot];
    const int rgb[3] = {SkinRed(color), SkinGreen(color), SkinBlue(color)};
    // One offset for all three components keeps the hue and stops at the first bound reached.
    int d = nDelta;
    for (const int x : rgb) {
        if (nDelta > 0)
            d = std::min(d, x + nDelta > 255 ? 255 - x : static_cast<int>(nDelta));
        else
            d = std::max(d, x + nDelta < 0 ? -x : static_cast<int>(nDelta));
    }
    m_crColors[nSlot] = SkinRgb(rgb[0] + d, rgb[1] + d, rgb[2] + d);
    if (bRepaint)
        Repaint();
    return SKIN_OK;
}

void CSkinButton::SetTransparent(bool bRepaint)
{
    m_bTransparent = true;
    DropParentCopy();
    if (bRepaint)
        Repaint();
}

std::uint32_t CSkinButton::SetLink(const char* lpszLink)
{
    CopyLink(m_szLink, lpszLink);
    return 0;
}

void CSkinButton::SetFlat(bool bFlat, bool bRepaint)
{
    m_bFlat = bFlat;
    if (!m_bFlat)
        m_bHover = false;
    if (bRepaint)
        Repaint();
}

void CSkinButton::SetOverCursor(std::optional<QCursor> cursor)
{
    m_hOverCursor = std::move(cursor);
    if (m_hOverCursor)
        setCursor(*m_hOverCursor);
    else
        unsetCursor();
}

void CSkinButton::SetMenu(std::unique_ptr<QMenu> menu, QObject* pTarget)
{
    if (m_menu.HasMenu())
        m_menu.DestroyMenu();
    m_menu.Attach(std::move(menu));
    m_hMenuTarget = pTarget;
}

void CSkinButton::Repaint()
{
    update();
}

void CSkinButton::DropParentCopy()
{
    m_bmpParentCopy = QImage();
}

void CSkinButton::ClearHover()
{
    if (m_bFlat && m_bHover) {
        m_bHover = false;
        Repaint();
    }
}

void CSkinButton::EnsureTipCtrl()
{
    if (m_tipCtrl.IsCreated())
        return;
    m_tipCtrl.Create(this);
    m_tipCtrl.Activate(false);
    m_tipCtrl.SetMaxTipWidth(400);
}

void CSkinButton::OnMouseMove(Qt::MouseButtons buttons, const QPoint& point)
{
    const QWidget* under = QApplication::widgetAt(mapToGlobal(point));
    // A drag that enters the button does not make it hot.
    if ((buttons & Qt::LeftButton) != 0 && !m_bHover)
        return;
    if (!m_bFlat)
        return;
    const bool active = m_bHoverWhenInactive || QApplication::activeWindow() != nullptr;
    if (under == this && active) {
        if (m_bHover)
            return;
        m_bHover = true;
        Repaint();
        return;  // the leave event that ends the hot state comes unasked
    }
    ClearHover();
}

void CSkinButton::OnReflectClick()
{
    setFocus(Qt::MouseFocusReason);

    if (m_bCheckMode) {
        m_nCheckState = m_nCheckState == 0 ? 1 : 0;
        Repaint();
        return;
    }

    if (m_menu.HasMenu()) {
        QMenu* popup = m_menu.GetSubMenu(0);
        if (!popup)
            return;  // a menu without a popup at position 0 has nothing to show
        const QPoint below = mapToGlobal(QPoint(0, height()));
        m_bMenuOpen = true;
        Repaint();
        const QPointer<CSkinButton> alive(this);
        const QAction* chosen = popup->exec(below);
        if (!alive)
            return;
        m_bMenuOpen = false;
        Repaint();
        const int command = chosen ? chosen->data().toInt() : 0;
        if (command != 0 && m_hMenuTarget)
            QCoreApplication::postEvent(m_hMenuTarget, new CSkinCommandEvent(command));
        return;
    }

    if (m_szLink[0] != '\0' && m_shellOpen)
        m_shellOpen(LinkText(m_szLink.data()));
}

void CSkinButton::OnEnable(bool bEnable)
{
    if (bEnable)
        return;
    MoveFocusOn();
    ClearHover();
}

// The next control of the parent's tab chain after this one, or the parent when there is none.
void CSkinButton::MoveFocusOn()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (parent->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(parent) &&
            (w->focusPolicy() & Qt::TabFocus) != 0) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    parent->setFocus(Qt::OtherFocusReason);
}

void CSkinButton::OnSysColorChange()
{
    // Colour slots keep what they were given; only the parent copy is taken afresh.
    DropParentCopy();
}

bool CSkinButton::event(QEvent* e)
{
    EnsureTipCtrl();
    if (m_tipCtrl.RelayEvent(e))
        return true;

    switch (e->type()) {
    case QEvent::Paint:
        TrackDefaultButton();
        break;
    case QEvent::WindowBlocked:
        OnCancelMode();
        break;
    default:
        break;
    }
    const bool handled = QPushButton::event(e);
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        TrackDefaultButton();
        break;
    case QEvent::WindowDeactivate:
        ClearHover();  // the window went inactive: every widget of it hears this one
        break;
    case QEvent::Polish:
    case QEvent::StyleChange:
        // The style's hover look repaints on every entry; only the hover state machine may.
        setAttribute(Qt::WA_Hover, false);
        break;
    default:
        break;
    }
    return handled;
}

void CSkinButton::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    OnMouseMove(e->buttons(), e->position().toPoint());
}

// A quick second click presses the button again and so clicks it a second time.
void CSkinButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        QPushButton::mousePressEvent(e);
    else
        QPushButton::mouseDoubleClickEvent(e);
}

void CSkinButton::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    OnMouseMove(QGuiApplication::mouseButtons(), e->position().toPoint());
}

void CSkinButton::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    ClearHover();
}

void CSkinButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    ClearHover();
}

void CSkinButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    switch (e->type()) {
    case QEvent::EnabledChange:
        OnEnable(isEnabled());
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        OnSysColorChange();
        break;
    default:
        break;
    }
}

void CSkinButton::paintEvent(QPaintEvent* /*event*/)
{
    unsigned state = 0;
    if (isDown())
        state |= ODS_SELECTED;
    if (!isEnabled())
        state |= ODS_DISABLED;
    if (hasFocus())
        state |= ODS_FOCUS;
    const QImage picture = Render(state);
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

QImage CSkinButton::Render(unsigned itemState)
{
    QImage surface(size(), QImage::Format_RGB32);
    surface.fill(RgbFromColorref(GetSkinSysColor(SkinSysColor::BtnFace)));
    CSkinDC dc(surface, font());
    DrawItem({&dc, itemState, {0, 0, width(), height()}});
    return surface;
}

}  // namespace ovrin
