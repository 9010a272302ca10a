// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "reader/Doctor.h"

namespace ovrin {

// The Windows calls doctor's probe makes, as a table so that a test stands in for them.
struct WindowsProbeCalls {
    // CreateFileW for reading and writing with read and write sharing, closed again at once:
    // ERROR_SUCCESS, or GetLastError's value.
    std::function<unsigned long(const std::string& path)> openShared;
    // FormatMessage's words for an error, as WindowsErrorText gives them.
    std::function<std::string(unsigned long error)> errorText;
    std::function<std::string()> userName;
};

WindowsProbeCalls SystemWindowsProbeCalls();

// Which of doctor's problems a refused shared open is: a sharing violation is another program
// holding the device, access denied a policy or driver keeping it, a device that does not answer
// not working; nullopt for success and for what names no device (gone, no such path).
std::optional<Problem> RefusalOf(unsigned long error);

// Looks at each listed interface as Windows opens it. Collections and report lengths come from
// the backend's HidP_GetCaps; there is no udev and no rule to look for.
class WindowsProbe final : public SystemProbe {
public:
    explicit WindowsProbe(WindowsProbeCalls calls);

    NodeFacts Node(const std::string& path) override;
    RuleSearch Rules() override { return {}; }
    std::string UserName() override;
    bool OnWindows() const override { return true; }

private:
    WindowsProbeCalls m_calls;
};

}  // namespace ovrin
