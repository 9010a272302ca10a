// SPDX-License-Identifier: MIT
// The output-format form of the main settings window: the factory format, the exclusive CR
// options and reading the form for Set Device.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "reader/Cp936.h"
#include "ui/SetupDialog.h"

namespace ovrin {
namespace {

struct SentinelText {
    int id;
    const char* text;
};

// The factory sentinels, in the order they go onto the form.
constexpr SentinelText kFactorySentinels[] = {
    {ctl::kStart1, "%"}, {ctl::kEnd1, "?"}, {ctl::kStart2, ";"},
    {ctl::kEnd2, "?"},   {ctl::kStart3, "+"}, {ctl::kEnd3, "?"},
};

constexpr int kTrackCrBoxes[] = {ctl::kCrTrack1, ctl::kCrTrack2, ctl::kCrTrack3};

}  // namespace

QWidget* CSetupDialog::Item(int id) const
{
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QAbstractButton* CSetupDialog::Button(int id) const
{
    return qobject_cast<QAbstractButton*>(Item(id));
}

bool CSetupDialog::IsChecked(int id) const
{
    return Button(id)->isChecked();
}

// Setting a check state from code is not a click: no handler runs.
void CSetupDialog::SetCheck(int id, bool checked)
{
    Button(id)->setChecked(checked);
}

void CSetupDialog::EnableItem(int id, bool enabled)
{
    Item(id)->setEnabled(enabled);
}

void CSetupDialog::FillDefaultFormat()
{
    for (const SentinelText& sentinel : kFactorySentinels) {
        static_cast<QLineEdit*>(Item(sentinel.id))->setText(QString::fromUtf8(sentinel.text));
    }
    for (const int id : {ctl::kOutputTrack1, ctl::kOutputTrack2, ctl::kOutputTrack3}) SetCheck(id, true);
    SetCheck(ctl::kCrPacket, true);
    EnableItem(ctl::kCrPacket, true);
    for (const int id : kTrackCrBoxes) {
        SetCheck(id, false);
        EnableItem(id, false);
    }
}

// The click has already toggled the box; the handlers read its new state.
void CSetupDialog::OnPacketCr()
{
    const bool packet = IsChecked(ctl::kCrPacket);
    if (packet) {
        for (const int id : kTrackCrBoxes) SetCheck(id, false);
    }
    for (const int id : kTrackCrBoxes) EnableItem(id, !packet);
}

void CSetupDialog::OnTrack1Cr() { OnTrackCr(ctl::kCrTrack1); }
void CSetupDialog::OnTrack2Cr() { OnTrackCr(ctl::kCrTrack2); }
void CSetupDialog::OnTrack3Cr() { OnTrackCr(ctl::kCrTrack3); }

void CSetupDialog::OnTrackCr(int clickedId)
{
    if (IsChecked(clickedId)) SetCheck(ctl::kCrPacket, false);
    bool anyTrackCr = false;
    for (const int id : kTrackCrBoxes) anyTrackCr = anyTrackCr || IsChecked(id);
    EnableItem(ctl::kCrPacket, !anyTrackCr);
}

// The first byte of the edit's text in code page 936; none for an empty edit (sent as 0xFF).
std::optional<std::uint8_t> CSetupDialog::SentinelByte(int id) const
{
    return FirstCp936Byte(static_cast<const QLineEdit*>(Item(id))->text().toStdString());
}

FormatSettings CSetupDialog::ReadForm() const
{
    FormatSettings format;
    format.startSentinel = {SentinelByte(ctl::kStart1), SentinelByte(ctl::kStart2), SentinelByte(ctl::kStart3)};
    format.endSentinel = {SentinelByte(ctl::kEnd1), SentinelByte(ctl::kEnd2), SentinelByte(ctl::kEnd3)};
    format.outputTrack = {IsChecked(ctl::kOutputTrack1), IsChecked(ctl::kOutputTrack2),
                          IsChecked(ctl::kOutputTrack3)};
    format.crAfterTrack = {IsChecked(ctl::kCrTrack1), IsChecked(ctl::kCrTrack2), IsChecked(ctl::kCrTrack3)};
    format.crAfterPacket = IsChecked(ctl::kCrPacket);
    return format;
}

}  // namespace ovrin
