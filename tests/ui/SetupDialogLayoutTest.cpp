// SPDX-License-Identifier: MIT
// The window as template 102 lays it out: its controls, their order, styles and fonts, and
// captions that fit their controls in both languages.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include "res/DialogUnits.h"
#include "tests/ui/SetupDialogFixture.h"
#include "ui/SwipeTemplate.h"
#include "ui/TemplateFonts.h"

namespace ovrin::test {
namespace {

// Measures the real dialog against its template: size, flags, tab order, styles, fonts and
// alignment. Expected rectangles are computed from dialog units and the window's own font, so they
// follow the font in use. Controls are looked up by id and the fixed texts by their wording
// through Static. Tests that depend on the language click its radio button first and then measure
// again, as ExpectCaptionsFit reads whatever captions are shown at that moment.
class SetupLayoutTest : public SetupDialogTest {
protected:
    // Every caption fits its control: nothing is cut off or wrapped out of sight.
    void ExpectCaptionsFit()
    {
        // Direct children only: the inner widgets Qt builds for its own controls are not part of
        // the template.
        for (QWidget* widget : m_dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const std::string name = widget->objectName().toStdString();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // A button's size hint counts its indicator or frame as well as the text, so it
                // can be compared with the whole width.
                EXPECT_LE(button->sizeHint().width(), button->width()) << name << " " << button->text().toStdString();
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                // The title needs 8 px of room on both sides: one 60 px wide asks for a group of
                // at least 76 px.
                const int needed = group->fontMetrics().horizontalAdvance(group->title()) + 2 * 8;
                EXPECT_LE(needed, group->width()) << name << " " << group->title().toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (label->text().isEmpty()) continue;
                const QRect box = label->contentsRect();
                const QFontMetrics fm(label->font());
                // The text is wrapped at the box width before it is measured. Too many lines then
                // show as excess height, and a single word wider than the box shows as excess
                // width.
                const QRect needed = fm.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
                EXPECT_LE(needed.height(), box.height()) << name << " " << label->text().toStdString();
                EXPECT_LE(needed.width(), box.width()) << name << " " << label->text().toStdString();
            }
        }
    }

    QLabel* Static(const QString& text) const
    {
        for (QLabel* label : m_dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->text() == text) return label;
        }
        // A missing text fails the test here with its wording, but the caller still gets a null
        // pointer and must not use it.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST_F(SetupLayoutTest, HasTheTemplatesSizeInDialogUnitsOfItsFont)
{
    // The units come from the dialog's font and not from fixed pixel sizes, so the expected values
    // hold for whichever face the system supplies.
    const DialogBase base = DialogBase::FromFont(m_dialog->font());
    EXPECT_EQ(m_dialog->font().pixelSize(), 12);  // 9 pt at 96 dpi
    EXPECT_EQ(m_dialog->size(), QSize(base.ToPixelsX(375), base.ToPixelsY(211)));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());  // a fixed frame
    EXPECT_EQ(Item(ctl::kStatus)->geometry(), base.ToPixels(44, 197, 321, 11));
    EXPECT_EQ(Item(ctl::kFindDevice)->geometry(), base.ToPixels(17, 15, 73, 18));
}

TEST_F(SetupLayoutTest, HasATitleBarAndAMinimizeBoxButNoMaximizeBox)
{
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    // The type bits are compared as a whole because Qt::Dialog contains the Qt::Window bit, so
    // testing that flag alone would accept a dialog too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);  // a window of its own: its own taskbar entry
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(m_dialog->windowIcon().isNull());
}

// The template's tab stops in its order; the language pair is reached, as a platform dialog's
// radio group is, by Tab on its checked button.
TEST_F(SetupLayoutTest, TabStopsFollowTheTemplateOrder)
{
    // Follows the focus chain once around from the find button. The chain is a ring, so the walk
    // ends when it returns to its start; widgets that Tab skips, or that lie deeper than the
    // window's own children, are passed over.
    const auto chain = [this] {
        std::vector<int> ids;
        QWidget* first = Item(ctl::kFindDevice);
        QWidget* widget = first;
        do {
            if (widget->parentWidget() == m_dialog.get() && (widget->focusPolicy() & Qt::TabFocus)) {
                // A control's object name is its id in decimal, which turns the chain into a list
                // that can be compared with the constants.
                ids.push_back(widget->objectName().toInt());
            }
            widget = widget->nextInFocusChain();
        } while (widget != first);
        return ids;
    };
    // Only the second stop depends on the language. The edits do not run row by row: after the end
    // edits come start 3 and start 2, and this order must be kept.
    const auto expected = [](int language) {
        return std::vector<int>{ctl::kFindDevice,   language,           ctl::kStart1,       ctl::kEnd1,
                                ctl::kEnd2,         ctl::kEnd3,         ctl::kStart3,       ctl::kStart2,
                                ctl::kOutputTrack1, ctl::kOutputTrack2, ctl::kOutputTrack3, ctl::kCrTrack1,
                                ctl::kCrTrack2,     ctl::kCrTrack3,     ctl::kCrPacket,     ctl::kSetDevice,
                                ctl::kSetDefault,   ctl::kDisconnect,   ctl::kGetVersion,   ctl::kSwipeCheck};
    };
    EXPECT_EQ(chain(), expected(ctl::kChinese));
    // The unchecked button of the pair loses its tab stop, or Tab would halt twice in the same
    // group.
    EXPECT_FALSE(Item(ctl::kEnglish)->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(m_dialog->focusWidget(), Item(ctl::kFindDevice));
    Click(ctl::kEnglish);
    // The chain is read again after the click, because the tab stop moves along with the checked
    // button.
    EXPECT_EQ(chain(), expected(ctl::kEnglish));
    EXPECT_FALSE(Item(ctl::kChinese)->focusPolicy() & Qt::TabFocus);
}

TEST_F(SetupLayoutTest, ControlsCarryTheirTemplateStyles)
{
    for (const int id : {ctl::kStart1, ctl::kEnd1, ctl::kStart2, ctl::kEnd2, ctl::kStart3, ctl::kEnd3}) {
        EXPECT_EQ(Edit(id)->maxLength(), 1) << id;
        EXPECT_TRUE(Edit(id)->alignment() & Qt::AlignHCenter) << id;
    }
    EXPECT_TRUE(Item<QLabel>(ctl::kStatusCaption)->alignment() & Qt::AlignRight);
    EXPECT_EQ(Label(ctl::kStatus)->frameShadow(), QFrame::Sunken);
    // A shadow has no effect on a frame without a shape, so the shape is checked as well.
    EXPECT_NE(Label(ctl::kStatus)->frameShape(), QFrame::NoFrame);
    EXPECT_NE(qobject_cast<QRadioButton*>(Item(ctl::kChinese)), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(Item(ctl::kCrPacket)), nullptr);
    EXPECT_NE(qobject_cast<QGroupBox*>(Item(ctl::kDeviceGroup)), nullptr);
    // This search includes nested widgets, so a third radio button anywhere in the window would
    // fail it.
    EXPECT_EQ(m_dialog->findChildren<QRadioButton*>().size(), 2);
}

TEST_F(SetupLayoutTest, TheFiveLabelsAreStyledInRed)
{
    struct Style {
        int id;
        const char* face;  // nullptr: the window's face
        int weight;
    };
    // A label starts from the window's font, not the application's.
    const QString defaultFace = LogFont::FromFont(m_dialog->font()).faceName;
    // Two of the labels are bold at 700, while the other three keep the weight of the window's
    // font.
    const int defaultWeight = LogFont::FromFont(m_dialog->font()).weight;
    for (const Style& s : {Style{ctl::kStatus, nullptr, 700}, Style{ctl::kGuide, nullptr, 700},
                           Style{ctl::kGuide1, "Microsoft Sans Serif", defaultWeight},
                           Style{ctl::kGuide2, "Microsoft Sans Serif", defaultWeight},
                           Style{ctl::kNote, "Microsoft Sans Serif", defaultWeight}}) {
        const CTextLabel* label = Label(s.id);
        // A COLORREF keeps red in its lowest byte, so 255 is pure red with no green or blue.
        EXPECT_EQ(label->ForeColor(), COLORREF{255}) << s.id;
        // In a Windows font description a negative height means the character height without
        // internal leading, here 12 px like the window's font.
        EXPECT_EQ(label->Description().height, -12) << s.id;
        EXPECT_EQ(label->Description().weight, s.weight) << s.id;
        EXPECT_EQ(label->Description().faceName, s.face ? QString::fromUtf8(s.face) : defaultFace) << s.id;
    }
}

// The faces that draw `text` in `font`, fallbacks included.
QStringList FacesDrawing(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    // Glyph runs exist only for lines that have been laid out, so a line must be created before
    // they are read.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    // A text that mixes scripts can give several runs with different faces. The names are lowered
    // so that the caller's search for "cjk" does not depend on case.
    for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName().toLower();
    return faces;
}

// The labels draw in the window's face: one CJK face serves every Chinese caption, whichever
// fallback the system would pick for its default font.
TEST_F(SetupLayoutTest, OneCjkFaceDrawsAllOfTheWindowsChinese)
{
    QSet<QString> cjkFaces;
    for (QWidget* widget : m_dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        // Widgets of other kinds, such as the edits, leave the text empty and are skipped here.
        if (text.isEmpty()) continue;
        for (const QString& face : FacesDrawing(text, widget->font())) {
            if (face.contains(QStringLiteral("cjk"))) cjkFaces.insert(face);
        }
    }
    // Zero means that no face with "cjk" in its name drew anything, two or more that the captions
    // are split between faces. The message lists the names found.
    EXPECT_EQ(cjkFaces.size(), 1) << QStringList(cjkFaces.begin(), cjkFaces.end()).join(u", ").toStdString();
}

TEST_F(SetupLayoutTest, TheGuideCaptionStandsOnItsFrameLikeAGroupBoxCaption)
{
    // The frame is a separate group box with its own name, so it has to be looked up apart from
    // the caption label.
    const QWidget* frame = m_dialog->findChild<QGroupBox*>(QStringLiteral("1026-frame"));
    ASSERT_NE(frame, nullptr);
    const CTextLabel* caption = Label(ctl::kGuide);
    EXPECT_EQ(caption->text(), QStringLiteral("使用说明"));
    // Inside the frame from left to right, its middle on the frame's top line.
    EXPECT_GT(caption->x(), frame->x());
    EXPECT_LT(caption->geometry().right(), frame->geometry().right());
    // The frame line is expected half the font's base height below the top of the group box. A
    // base height of 13 gives 6 by integer division, and the check below allows one pixel for such
    // rounding.
    const int line = frame->y() + DialogBase::FromFont(m_dialog->font()).y / 2;
    EXPECT_LE(std::abs(caption->geometry().center().y() - line), 1);
    EXPECT_LE(caption->sizeHint().width(), caption->width());
    Click(ctl::kEnglish);
    EXPECT_LE(caption->sizeHint().width(), caption->width());  // refitted to "Specification"
}

TEST_F(SetupLayoutTest, CaptionsFitTheirControlsInChinese)
{
    ExpectCaptionsFit();
}

TEST_F(SetupLayoutTest, CaptionsFitTheirControlsInEnglish)
{
    Click(ctl::kEnglish);
    ExpectCaptionsFit();
}

TEST_F(SetupLayoutTest, TheSentinelGridLinesUpUnderItsColumnLabels)
{
    // Each pair is one column of the grid, with the start edit first and the end edit second, in
    // the order of the heads below.
    const int columns[][2] = {{ctl::kStart1, ctl::kEnd1}, {ctl::kStart2, ctl::kEnd2}, {ctl::kStart3, ctl::kEnd3}};
    const QString heads[] = {QStringLiteral("TRK1"), QStringLiteral("TRK2"), QStringLiteral("TRK3")};
    for (int c = 0; c < 3; ++c) {
        const QRect head = Static(heads[c])->geometry();
        for (const int id : columns[c]) {
            // The centre of a rectangle is a whole pixel, so a label and an edit of different
            // widths can be one pixel apart and still be aligned.
            EXPECT_LE(std::abs(head.center().x() - Item(id)->geometry().center().x()), 1) << id;
            EXPECT_LT(head.bottom(), Item(id)->geometry().top()) << id;
        }
    }
    // The row labels share the exact vertical centre of the first edit in their row.
    EXPECT_EQ(Static(QStringLiteral("SS:"))->geometry().center().y(), Item(ctl::kStart1)->geometry().center().y());
    EXPECT_EQ(Static(QStringLiteral("ES:"))->geometry().center().y(), Item(ctl::kEnd1)->geometry().center().y());
    EXPECT_EQ(Item(ctl::kStart1)->y(), Item(ctl::kStart2)->y());
    EXPECT_EQ(Item(ctl::kStart2)->y(), Item(ctl::kStart3)->y());
    EXPECT_EQ(Item(ctl::kEnd1)->y(), Item(ctl::kEnd3)->y());
}

}  // namespace
}  // namespace ovrin::test
