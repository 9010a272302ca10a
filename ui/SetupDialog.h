// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "controls/TextLabel.h"
#include "reader/HidTransport.h"
#include "reader/KeyRecord.h"
#include "reader/ReaderBackend.h"
#include "reader/ReaderLink.h"
#include "res/DialogUnits.h"
#include "ui/MessageBoxFn.h"
#include "ui/SetupTemplate.h"
#include "ui/SystemMenu.h"

class QAbstractButton;
class QContextMenuEvent;
class QGroupBox;

namespace ovrin {

// The main settings window (template 102): the output-format form, the reader buttons, the
// status line and the instructions, in Chinese or English. The form's controls are the only
// store of the format. The window owns the reader link and serves it as its host.
class CSetupDialog : public QDialog, public ReaderHost {
    Q_OBJECT

public:
    // testSwipe: what types a test card for the swipe check's Simulate swipe; none hides it.
    explicit CSetupDialog(HidTransport& transport, MessageBoxFn messageBox = &ShowQtMessageBox,
                          ReaderLinkOptions linkOptions = {}, const TestSwipeSource* testSwipe = nullptr);
    ~CSetupDialog() override;
    CSetupDialog(const CSetupDialog&) = delete;
    CSetupDialog& operator=(const CSetupDialog&) = delete;

    // ReaderHost
    Language CurrentLanguage() const override;
    void SetStatus(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;

    // The format on the form, as Set Device sends it; read for each command that needs it.
    FormatSettings ReadForm() const;

    bool IsConnected() const { return m_link.IsConnected(); }
    // The window's system menu: it holds the About item.
    CSystemMenu& SystemMenu() { return m_sysMenu; }

    // Puts the factory format on the form; nothing else changes.
    void FillDefaultFormat();
    void OnSysCommand(unsigned nID);

public slots:  // NOLINT(readability-redundant-access-specifiers): moc reads the slots section
    void OnChinese();
    void OnEnglish();
    void OnPacketCr();
    void OnTrack1Cr();
    void OnTrack2Cr();
    void OnTrack3Cr();
    void OnFindDevice();
    void OnDisconnect();
    void OnSetDevice();
    void OnSetDefaultFormat();
    void OnGetVersion();
    void OnSwipeCheck();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateSwipeButton(const TestSwipeSource* testSwipe);
    void BindLabel(CTextLabel& label, const ControlTemplate& control);
    void BindGuideCaption(const ControlTemplate& control);
    void FitGuideCaption();
    int GroupCaptionMiddle() const;
    void ConnectHandlers();
    bool OnInitDialog();
    void UpdateRadioTabStop();
    void LevelStatusWithCaption();
    void FitEditBorders();
    void OpenMenuFromKeyboard();

    void ApplyCaptions(bool english);
    void ApplyAccessibleTexts(bool english);
    void OnTrackCr(int clickedId);

    // The platform's ways into a control, by identifier.
    QWidget* Item(int id) const;
    QAbstractButton* Button(int id) const;
    bool IsChecked(int id) const;
    void SetCheck(int id, bool checked);
    void EnableItem(int id, bool enabled);
    void SetDlgItemText(int id, const QString& text);
    std::optional<std::uint8_t> SentinelByte(int id) const;

    MessageBoxFn m_messageBox;
    ReaderLink m_link;  // owns the open reader (the platform's m_hDevice)
    CTextLabel m_lblStatus;
    CTextLabel m_lblGuide;
    CTextLabel m_lblGuide1;
    CTextLabel m_lblGuide2;
    CTextLabel m_lblNote;
    QIcon m_hIcon;
    DialogBase m_base;
    QGroupBox* m_guideFrame = nullptr;  // the frame of group box 1026; its caption is m_lblGuide
    CSystemMenu m_sysMenu;
    std::function<std::vector<KeyRecord>()> m_simulateSwipe;  // set on the simulated reader
};

}  // namespace ovrin
