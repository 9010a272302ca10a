#include "app/SetupApp.h"

#include "ui/IntroDialog.h"
#include "ui/SetupDialog.h"

namespace ovrin {

bool CSetupApp::InitInstance()
{
    CIntroDialog intro;
    if (intro.DoModal() == CIntroDialog::IDCANCEL) {
        return false;  // no main window, no reader
    }
    const std::unique_ptr<HidTransport> transport = m_makeTransport();
    if (!transport) {
        return false;
    }
    {
        CSetupDialog dlg(*transport);
        dlg.exec();  // however the window ends, the program ends with it
    }
    // The main window is gone; the intro object goes last, as the run leaves this scope.
    return false;
}

}  // namespace ovrin
