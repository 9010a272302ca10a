// SPDX-License-Identifier: MIT
#pragma once

namespace ovrin {

// Web only: whether the machine the browser runs on has udev, as the page tells it from the
// browser. With udev, a reader the browser may not open is met with the rule's remedy.
void SetBrowserMachineHasUdev(bool hasUdev);

}  // namespace ovrin
