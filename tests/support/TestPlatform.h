// SPDX-License-Identifier: MIT
#pragma once

namespace ovrin::test {

// What a widget suite's run on this platform needs before its QApplication is made
// (linux/ and windows/TestPlatform.cpp).
void PrepareTestPlatform();

// What it needs once the QApplication is there.
void PrepareTestFonts();

}  // namespace ovrin::test
