// SPDX-License-Identifier: MIT
// Windows: no udev; access to a HID device is not a matter of rules.
#include "reader/ReaderRule.h"

namespace ovrin {

ReaderRule FindThisReaderRule()
{
    return {ReaderRule::Where::NoUdev, {}};
}

}  // namespace ovrin
