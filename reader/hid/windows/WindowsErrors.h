// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace ovrin {

// A Windows error as the errno value the backend classifies open failures by: access denied and
// a sharing violation (another program holds the device) are EACCES, a path that names no
// present device ENOENT or ENODEV, anything else EIO.
int ErrnoFromWindowsError(unsigned long error);

// "operation: (0x00000005) Access is denied.", as hidapi words its own Windows errors.
std::wstring WindowsErrorText(const wchar_t* operation, unsigned long error);

}  // namespace ovrin
