// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace ovrin {

// The About box (template 100). Its push button "确定" ends it, as Esc and the close box do.
class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace ovrin
