#include "app/SetupApp.h"

#include "ui/SetupDialog.h"

namespace ovrin {

bool CSetupApp::InitInstance()
{
    CSetupDialog dlg(m_transport);
    dlg.exec();  // however the window ends, the program ends with it
    return false;
}

}  // namespace ovrin
