// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/Captions.h"
#include "ui/SetupTemplate.h"

namespace ovrin {

namespace ctl {
inline constexpr int kSwipeCheck = 1030;  // the main window's button that opens the swipe check
// The swipe check window's controls.
inline constexpr int kSwipeIntro = 1100;
inline constexpr int kSwipeState = 1101;
inline constexpr int kSwipeCapture = 1102;
inline constexpr int kSwipeVerdict = 1103;
inline constexpr int kSwipeTrack1 = 1104;
inline constexpr int kSwipeTrack2 = 1105;
inline constexpr int kSwipeTrack3 = 1106;
inline constexpr int kSwipeCr = 1107;
inline constexpr int kSwipeHints = 1108;
inline constexpr int kSwipeStart = 1109;
inline constexpr int kSwipeSimulate = 1110;
inline constexpr int kSwipeClose = 1111;
// What each track typed, masked, in a fixed-width face under the track's verdict.
inline constexpr int kSwipeMasked1 = 1112;
inline constexpr int kSwipeMasked2 = 1113;
inline constexpr int kSwipeMasked3 = 1114;
}  // namespace ctl

// The main window's swipe-check button, in the free place right of Get Version on the row of the
// reader buttons, its right edge in line with the frames above; the template's own controls keep
// their places.
inline constexpr ControlTemplate kSwipeButton{ctl::kSwipeCheck, ControlKind::PushButton, "刷卡检测", 303, 172, 57, 21,
                                              style::kTabStop};
inline constexpr Caption kSwipeButtonChinese{ctl::kSwipeCheck, "刷卡检测"};
inline constexpr Caption kSwipeButtonEnglish{ctl::kSwipeCheck, "Swipe check"};

// The swipe check window: 340 x 205 dialog units in the main window's font at least; the controls
// in tab order. The capture area is a control of its own, so that what a reader types goes nowhere
// else. A track takes a row for its verdict, then rows for what was typed, masked (up to 107
// characters, wrapped). The places below are the smallest; the window stacks its texts by their
// wrapped height and grows to hold them, so that none is cut.
inline constexpr int kSwipeWidth = 340;
inline constexpr int kSwipeHeight = 205;

inline constexpr std::array<ControlTemplate, 15> kSwipeTemplate{{
    {ctl::kSwipeIntro, ControlKind::Static, "", 7, 5, 326, 18, style::kGroup},
    {ctl::kSwipeState, ControlKind::Static, "", 7, 26, 326, 12, style::kGroup | style::kSunken},
    {ctl::kSwipeCapture, ControlKind::Static, "", 7, 41, 326, 14, style::kTabStop | style::kBorder | style::kVCentre},
    {ctl::kSwipeVerdict, ControlKind::Static, "", 7, 59, 326, 10, style::kGroup},
    {ctl::kSwipeTrack1, ControlKind::Static, "", 7, 74, 326, 10, style::kGroup},
    {ctl::kSwipeMasked1, ControlKind::Static, "", 7, 84, 326, 10, style::kGroup},
    {ctl::kSwipeTrack2, ControlKind::Static, "", 7, 95, 326, 10, style::kGroup},
    {ctl::kSwipeMasked2, ControlKind::Static, "", 7, 105, 326, 10, style::kGroup},
    {ctl::kSwipeTrack3, ControlKind::Static, "", 7, 116, 326, 10, style::kGroup},
    {ctl::kSwipeMasked3, ControlKind::Static, "", 7, 126, 326, 10, style::kGroup},
    {ctl::kSwipeCr, ControlKind::Static, "", 7, 137, 326, 10, style::kGroup},
    {ctl::kSwipeHints, ControlKind::Static, "", 7, 149, 326, 30, style::kGroup},
    {ctl::kSwipeStart, ControlKind::PushButton, "", 7, 183, 60, 16, style::kTabStop},
    {ctl::kSwipeSimulate, ControlKind::PushButton, "", 72, 183, 76, 16, style::kTabStop},
    {ctl::kSwipeClose, ControlKind::PushButton, "", 273, 183, 60, 16, style::kTabStop},
}};

// Captions of the swipe check window, the window title last.
inline constexpr std::array<Caption, 6> kSwipeChineseCaptions{{
    {ctl::kSwipeIntro,
     "点击“开始”后刷一张卡。刷卡输出将与主窗口中的格式进行比对；卡号只显示前6位和后4位，其余内容均被遮盖，且不会被保存"
     "。"},
    {ctl::kSwipeCapture, ""},
    {ctl::kSwipeStart, "开始"},
    {ctl::kSwipeSimulate, "模拟刷卡"},
    {ctl::kSwipeClose, "关闭"},
    {kWindowTitle, "刷卡检测"},
}};

inline constexpr std::array<Caption, 6> kSwipeEnglishCaptions{{
    {ctl::kSwipeIntro,
     "Click Start, then swipe a card. What the reader types is checked against the format on "
     "the main window; only the first 6 and last 4 digits of the card number show, nothing is kept."},
    {ctl::kSwipeCapture, ""},
    {ctl::kSwipeStart, "Start"},
    {ctl::kSwipeSimulate, "Simulate swipe"},
    {ctl::kSwipeClose, "Close"},
    {kWindowTitle, "Swipe check"},
}};

// The states the window shows and announces.
enum class SwipeState { Ready, Listening, Result, NoSwipe, NoReader };

struct SwipeStateText {
    std::string_view chinese;
    std::string_view english;
};

// Indexed by SwipeState.
inline constexpr std::array<SwipeStateText, 5> kSwipeStateTexts{{
    {"就绪：点击“开始”，然后刷卡。", "Ready: click Start, then swipe a card."},
    {"正在等待刷卡：请现在刷卡。按键只进入本检测，不会传给其他程序或屏幕阅读器。",
     "Listening: swipe a card now. Keys go to this check only, not to other programs or the screen reader."},
    {"完成：结果如下。点击“开始”可再检测一次。", "Done: the result is below. Click Start to check another swipe."},
    {"没有读到刷卡。点击“开始”可再试一次。", "No swipe was read. Click Start to try again."},
    {"没有读卡器：无法模拟刷卡。", "No reader is present: no swipe can be simulated."},
}};

inline constexpr SwipeStateText kSwipeCaptureName{"刷卡输入区", "Swipe capture"};
inline constexpr SwipeStateText kSwipeKeysSeen{"已收到 %1 个按键", "%1 keys received"};
// What the capture area itself says, by state.
inline constexpr std::array<SwipeStateText, 5> kSwipeCaptureTexts{{
    {"（未在接收）", "(not listening)"},
    {"正在接收……", "Listening…"},
    {"（未在接收）", "(not listening)"},
    {"（未在接收）", "(not listening)"},
    {"（未在接收）", "(not listening)"},
}};
inline constexpr SwipeStateText kSwipeHintLabel{"提示：", "Hint:"};

}  // namespace ovrin
