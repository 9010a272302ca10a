// SPDX-License-Identifier: MIT
#pragma once

class QAbstractButton;
class QLabel;
class QWidget;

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

// A label marked here is an announcement: a notification named by the text it shows, whose
// description is its accessible description (the details). AnnounceStatus announces it.
void MarkAsAnnouncement(QLabel& label);

// A widget marked here is a plain area that takes keys: screen readers hear its name and its
// description when it takes the focus, and no role word. A QFrame would be a "frame", which Orca
// reads as a top-level window, with a count of the application's other windows.
void MarkAsPlainArea(QWidget& widget);

}  // namespace ovrin
