// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

#include "reader/ReaderLink.h"

class QWidget;

namespace ovrin {

// The one way the windows show a message box: modal, owned by the window, with an OK button.
// Tests put a recorder in its place.
using MessageBoxFn =
    std::function<void(QWidget& owner, const QString& text, const QString& title, MessageIcon icon)>;

// The real one: a QMessageBox run modally.
void ShowQtMessageBox(QWidget& owner, const QString& text, const QString& title, MessageIcon icon);

}  // namespace ovrin
