// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "reader/ReaderBackend.h"

namespace ovrin {

// The application: its start-up runs the windows of one run on the reader transport it is given.
class CSetupApp {
public:
    // Makes the reader transport, with what types a test card on it; called only once the intro
    // leads on to the main window, so a run that ends at the intro touches no reader.
    using TransportMaker = std::function<ReaderBackend()>;

    explicit CSetupApp(TransportMaker makeTransport) : m_makeTransport(std::move(makeTransport)) {}

    // Runs the intro screen, then, unless it was cancelled, the main settings window, both
    // modally. Returns false: the program ends when they close.
    bool InitInstance();

private:
    TransportMaker m_makeTransport;
};

}  // namespace ovrin
