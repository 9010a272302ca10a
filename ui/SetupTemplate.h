// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/ControlIds.h"

namespace ovrin {

enum class ControlKind { GroupBox, PushButton, AutoRadio, AutoCheck, Static, Edit };

// Styles of a template control that matter here.
namespace style {
inline constexpr unsigned kTabStop = 1U << 0;
inline constexpr unsigned kGroup = 1U << 1;      // starts a group
inline constexpr unsigned kCentre = 1U << 2;     // text centred
inline constexpr unsigned kRight = 1U << 3;      // text right-aligned
inline constexpr unsigned kSunken = 1U << 4;     // sunken border
inline constexpr unsigned kBorder = 1U << 5;
inline constexpr unsigned kAutoHScroll = 1U << 6;
inline constexpr unsigned kVCentre = 1U << 7;    // one line, centred top to bottom
inline constexpr unsigned kSentinelEdit = kBorder | kTabStop | kCentre | kAutoHScroll;
}  // namespace style

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view caption;
    int x, y, width, height;  // dialog units
    unsigned styles;
};

// Template 102, the main settings window: 375 x 211 dialog units, "Microsoft Sans Serif" 9 pt.
// The controls in template order, which is also the tab order. A few numbers differ from the
// template's so that the captions fit the metric-alike faces and the grid lines up: the row
// labels "SS:" and "ES:" are wider, right-aligned against the edits and centred on their rows;
// the column labels are wider and centred over their edits; the radio buttons and the CR boxes
// are wider; and the statics that carry Chinese text are as tall as a line of the CJK face,
// which is taller than the template's face (1022, 1028 and the two-line 1029).
inline constexpr int kSetupWidth = 375;
inline constexpr int kSetupHeight = 211;
inline constexpr std::string_view kSetupFace = "Microsoft Sans Serif";
inline constexpr int kSetupPoints = 9;
inline constexpr std::string_view kSetupTitle = "Ovrin系列设置程序";

inline constexpr std::array<ControlTemplate, 36> kSetupTemplate{{
    {ctl::kDeviceGroup, ControlKind::GroupBox, "设备控制", 7, 4, 197, 34, 0},
    {ctl::kFindDevice, ControlKind::PushButton, "查找设备", 17, 15, 73, 18, style::kTabStop},
    {ctl::kNone, ControlKind::GroupBox, "语言选项(Language option)", 212, 4, 146, 32, 0},
    {ctl::kChinese, ControlKind::AutoRadio, "中文(Chinese)", 221, 18, 60, 9, 0},
    {ctl::kEnglish, ControlKind::AutoRadio, "English(英文)", 288, 18, 60, 9, 0},
    {ctl::kSentinelGroup, ControlKind::GroupBox, "轨道起始符和结束符号", 7, 41, 95, 64, 0},
    {ctl::kNone, ControlKind::Static, "SS:", 10, 65, 13, 13, style::kGroup | style::kRight | style::kVCentre},
    {ctl::kNone, ControlKind::Static, "ES:", 10, 82, 13, 13, style::kGroup | style::kRight | style::kVCentre},
    {ctl::kStart1, ControlKind::Edit, "", 24, 65, 15, 13, style::kSentinelEdit},
    {ctl::kEnd1, ControlKind::Edit, "", 24, 82, 15, 13, style::kSentinelEdit},
    {ctl::kEnd2, ControlKind::Edit, "", 48, 82, 15, 13, style::kSentinelEdit},
    {ctl::kEnd3, ControlKind::Edit, "", 72, 82, 15, 13, style::kSentinelEdit},
    {ctl::kStart3, ControlKind::Edit, "", 72, 65, 15, 13, style::kSentinelEdit},
    {ctl::kStart2, ControlKind::Edit, "", 48, 65, 15, 13, style::kSentinelEdit},
    {ctl::kTrackGroup, ControlKind::GroupBox, "输出轨道", 105, 42, 104, 64, 0},
    {ctl::kOutputTrack1, ControlKind::AutoCheck, "输出一轨道数据", 112, 56, 80, 9, style::kTabStop},
    {ctl::kOutputTrack2, ControlKind::AutoCheck, "输出二轨道数据", 112, 72, 80, 9, style::kTabStop},
    {ctl::kOutputTrack3, ControlKind::AutoCheck, "输出三轨道数据", 112, 88, 80, 9, style::kTabStop},
    {ctl::kCrGroup, ControlKind::GroupBox, "输出轨道回车CR标志", 212, 42, 148, 64, 0},
    {ctl::kCrTrack1, ControlKind::AutoCheck, "一轨数据结束时带回车(CR)", 219, 52, 139, 9, style::kTabStop},
    {ctl::kCrTrack2, ControlKind::AutoCheck, "二轨数据结束时带回车(CR)", 219, 63, 139, 9, style::kTabStop},
    {ctl::kCrTrack3, ControlKind::AutoCheck, "三轨数据结束时带回车(CR)", 219, 74, 139, 9, style::kTabStop},
    {ctl::kCrPacket, ControlKind::AutoCheck, "整包数据结束时带回车(CR)", 219, 90, 139, 9, style::kTabStop},
    {ctl::kNone, ControlKind::Static, "TRK1", 21, 56, 21, 8, style::kGroup | style::kCentre},
    {ctl::kNone, ControlKind::Static, "TRK2", 45, 56, 21, 8, style::kGroup | style::kCentre},
    {ctl::kNone, ControlKind::Static, "TRK3", 69, 56, 21, 8, style::kGroup | style::kCentre},
    {ctl::kSetDevice, ControlKind::PushButton, "设置设备", 83, 172, 72, 21, style::kTabStop},
    {ctl::kSetDefault, ControlKind::PushButton, "恢复默认设置", 156, 172, 72, 21, style::kTabStop},
    {ctl::kStatusCaption, ControlKind::Static, "状态信息", 4, 198, 37, 10, style::kGroup | style::kRight},
    {ctl::kStatus, ControlKind::Static, "", 44, 197, 321, 11, style::kGroup | style::kSunken},
    {ctl::kDisconnect, ControlKind::PushButton, "断开连接", 100, 15, 73, 18, style::kTabStop},
    {ctl::kGetVersion, ControlKind::PushButton, "获取版本", 229, 172, 72, 21, style::kTabStop},
    {ctl::kGuide, ControlKind::GroupBox, "使用说明", 7, 109, 353, 61, 0},
    {ctl::kGuide1, ControlKind::Static, "首先，插入USB读卡器，并点击\"查找设备\"", 17, 120, 338, 10, style::kGroup},
    {ctl::kNote, ControlKind::Static,
     "注: \"整包数据结束时带回车(CR)\"与\"轨道数据局结束时带回车(CR)\"，不能同时选中", 18, 147, 334, 21,
     style::kGroup},
    {ctl::kGuide2, ControlKind::Static, "其次，若提示\"检测设备成功\"，便可进行设置刷卡器", 17, 135, 338, 10,
     style::kGroup},
}};

}  // namespace ovrin
