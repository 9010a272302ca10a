// SPDX-License-Identifier: MIT
#pragma once

#include "controls/SkinButton.h"

namespace ovrin {

// A skin button whose hot or pressed face is a fill in the hot face colour outlined in black, plain
// or with 50 x 50 rounded corners, and which never draws the thin flat edge.
class CFrameButton : public CSkinButton {
    Q_OBJECT

public:
    explicit CFrameButton(QWidget* parent = nullptr);
    ~CFrameButton() override;

    void SetRoundFrame(bool bRound) { m_bRoundFrame = bRound; }

protected:
    std::uint32_t DrawFace(CSkinDC& dc, const SkinRect& rect) override;
    std::uint32_t DrawFlatEdge(CSkinDC& dc, const SkinRect& rect) override;

    bool m_bRoundFrame = false;
};

}  // namespace ovrin
