// SPDX-License-Identifier: MIT
#include "app/SetupApp.h"

#include "ui/IntroDialog.h"
#include "ui/SetupDialog.h"
#include "ui/SetupWarmUp.h"
#include "ui/TemplateFonts.h"

namespace ovrin {

bool CSetupApp::InitInstance()
{
    InstallApplicationFont();
    CIntroDialog intro;
    // While the intro is up and idle, the main window's fonts and glyphs are made ready, so that
    // its first paint after Enter takes no longer than a frame.
    GlyphWarmUp warmUp(&SetupDialogWarmTexts);
    QObject::connect(&intro, &CIntroDialog::FirstPainted, &warmUp, &GlyphWarmUp::Start);
    const int result = intro.DoModal();
    warmUp.Stop();
    if (result == CIntroDialog::IDCANCEL) {
        return false;  // no main window, no reader
    }
    const ReaderBackend reader = m_makeTransport();
    if (!reader.transport) {
        return false;
    }
    {
        CSetupDialog dlg(*reader.transport, &ShowQtMessageBox, {}, reader.testSwipe);
        dlg.exec();  // however the window ends, the program ends with it
    }
    // The main window is gone; the intro object goes last, as the run leaves this scope.
    return false;
}

}  // namespace ovrin
