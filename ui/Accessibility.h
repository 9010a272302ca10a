// SPDX-License-Identifier: MIT
#pragma once

class QAbstractButton;
class QLabel;

namespace ovrin {

// What a screen reader or voice control sees of the windows, beyond what Qt gives by itself.
//
// A check box or radio button marked here answers its accessible toggle action with a click, as
// the original platform's default action does: the window's click handlers run, and a state set
// from code still runs none.
void ClickOnAccessibleToggle(QAbstractButton& button);

// A label marked here is the window's status line: a notification named by its caption (its
// accessible name), whose description is the text it shows. AnnounceStatus tells screen readers
// that a new text stands there, once for the texts of one run of the event loop; Orca speaks a
// notification's name and description when it shows.
void MarkAsStatusLine(QLabel& label);
void AnnounceStatus(QLabel& label);

}  // namespace ovrin
