// The reader buttons of the main settings window and its side of the reader link.
#include "ui/SetupDialog.h"

namespace ovrin {

void CSetupDialog::SetStatus(const std::string& text)
{
    m_lblStatus.setText(QString::fromStdString(text));
}

void CSetupDialog::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon)
{
    m_messageBox(*this, QString::fromStdString(text), QString::fromStdString(title), icon);
}

void CSetupDialog::OnFindDevice() { m_link.OnFindDevice(); }
void CSetupDialog::OnDisconnect() { m_link.OnDisconnect(); }
void CSetupDialog::OnSetDevice() { m_link.OnSetDevice(); }
void CSetupDialog::OnGetVersion() { m_link.OnGetVersion(); }

void CSetupDialog::OnSetDefaultFormat()
{
    FillDefaultFormat();
    OnSetDevice();
}

}  // namespace ovrin
