#pragma once

#include "reader/HidTransport.h"

namespace ovrin {

// The application: its start-up runs the windows of one run on the reader transport it is given.
class CSetupApp {
public:
    explicit CSetupApp(HidTransport& transport) : m_transport(transport) {}

    // Runs the main settings window modally. Returns false: the program ends when it closes.
    bool InitInstance();

private:
    HidTransport& m_transport;
};

}  // namespace ovrin
