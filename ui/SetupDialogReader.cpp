// SPDX-License-Identifier: MIT
// The reader buttons of the main settings window and its side of the reader link.
#include "ui/SetupDialog.h"

#include "ui/Accessibility.h"

namespace ovrin {

void CSetupDialog::SetStatus(const std::string& text)
{
    m_lblStatus.setText(QString::fromStdString(text));
    LevelStatusWithCaption();
    AnnounceStatus(m_lblStatus);
}

void CSetupDialog::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon)
{
    m_messageBox(*this, QString::fromStdString(text), QString::fromStdString(title), icon);
}

// The link shows every outcome through this window as its host; how a command ended matters to
// callers that act on it, such as the command-line tool, and not to the window. Each command is
// handed the form as it stands when the button is pressed: Get Version, and so Find Device,
// checks it for a track too.
void CSetupDialog::OnFindDevice() { m_link.Find(ReadForm()); }
void CSetupDialog::OnDisconnect() { m_link.Disconnect(); }
void CSetupDialog::OnSetDevice() { m_link.SendFormat(ReadForm()); }
void CSetupDialog::OnGetVersion() { m_link.ReadVersion(ReadForm()); }

void CSetupDialog::OnSetDefaultFormat()
{
    FillDefaultFormat();
    OnSetDevice();
}

}  // namespace ovrin
