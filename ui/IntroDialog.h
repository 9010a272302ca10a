// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include "controls/FrameButton.h"
#include "controls/SkinButton.h"
#include "res/DialogUnits.h"
#include "res/IntroTemplate.h"
#include "res/ResourcePaths.h"

class QMouseEvent;
class QPaintEvent;

namespace ovrin {

// The intro screen (template 129): a borderless popup centred on the screen that shows its
// background, takes the background's shape (black is cut out), is dragged by its surface, and
// ends with IDOK from the enter button or IDCANCEL from the close button.
class CIntroDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // The background comes from `backgroundPath`; where nothing loads from it, the screen stays a
    // plain rectangle in the dialog's background colour, with its buttons working all the same.
    explicit CIntroDialog(QWidget* pParent = nullptr, QString backgroundPath = BitmapResourcePath(IDB_INTRO));
    ~CIntroDialog() override;
    CIntroDialog(const CIntroDialog&) = delete;
    CIntroDialog& operator=(const CIntroDialog&) = delete;

    // The modal run: IDOK or IDCANCEL. The screen runs once: when the run ends, its window and
    // backing store go, and so do its pictures; the object itself stays for the start-up.
    int DoModal();

    // Whether the background gave the window its shape (and its see-through outside).
    bool IsShaped() const { return m_bShaped; }
    // Whether the decoded background is still held.
    bool HoldsBackground() const { return !m_imgBackground.isNull(); }
    const DialogBase& Base() const { return m_base; }
    CSkinButton& CloseButton() { return m_btnClose; }
    CFrameButton& EnterButton() { return m_btnEnter; }

signals:
    // The screen has painted for the first time; what follows runs once that paint is done.
    void FirstPainted();

public slots:  // NOLINT(readability-redundant-access-specifiers): moc reads the slots section
    void accept() override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DoDataExchange();
    bool OnInitDialog();
    void ApplyShape();
    void LetGo();
    QRect ItemRect(const IntroTemplate::Item& item) const;

    CSkinButton m_btnClose;
    CFrameButton m_btnEnter;
    QString m_strBackground;
    // Decoded once: the shape, the paints and the buttons' copies of what lies behind them all
    // draw from it.
    QImage m_imgBackground;
    DialogBase m_base;
    bool m_bShaped = false;
    bool m_bPainted = false;
    // Moving by hand, where the platform will not move the window itself.
    bool m_bDragging = false;
    QPoint m_ptDragOffset;
};

}  // namespace ovrin
