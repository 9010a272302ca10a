// SPDX-License-Identifier: MIT
// Web: the page cannot look at the machine's udev folders. It tells from the browser whether the
// machine is one with udev (Linux, ChromeOS): there the remedy is the rule, elsewhere there is
// none to install.
#include "reader/ReaderRule.h"

#include "reader/web/BrowserRule.h"

namespace ovrin {

namespace {
ReaderRule g_rule{ReaderRule::Where::NoUdev, {}};
}

void SetBrowserMachineHasUdev(bool hasUdev)
{
    g_rule = {hasUdev ? ReaderRule::Where::Missing : ReaderRule::Where::NoUdev, {}};
}

ReaderRule FindThisReaderRule()
{
    return g_rule;
}

}  // namespace ovrin
