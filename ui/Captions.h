// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/ControlIds.h"

namespace ovrin {

// The window title's row in the caption tables.
inline constexpr int kWindowTitle = 0;

// One row of a caption table: a control and the text it gets. A row refers to its control by
// number alone, so the tables need no widgets and can be compile-time constants.
struct Caption {
    // A ctl identifier, or kWindowTitle; 0 is free for the title because the control identifiers
    // start at 1000.
    int id;
    // Views a string literal, which lives as long as the program; its size counts bytes, not
    // characters.
    std::string_view text;
};

// The translated captions of the main settings window, in the order they are applied, the window
// title last. The full-width commas and curly quotation marks belong to the texts.
inline constexpr std::array<Caption, 22> kChineseCaptions{{
    {ctl::kDeviceGroup, "设备控制"},
    {ctl::kFindDevice, "查找设备"},
    {ctl::kSentinelGroup, "轨道起始符和结束符号"},
    {ctl::kTrackGroup, "输出轨道"},
    {ctl::kOutputTrack1, "输出一轨道数据"},
    {ctl::kOutputTrack2, "输出二轨道数据"},
    {ctl::kOutputTrack3, "输出三轨道数据"},
    {ctl::kCrGroup, "输出轨道回车CR标志"},
    {ctl::kCrTrack1, "一轨数据结束时带回车(CR)"},
    {ctl::kCrTrack2, "二轨数据结束时带回车(CR)"},
    {ctl::kCrTrack3, "三轨数据结束时带回车(CR)"},
    {ctl::kCrPacket, "整包数据结束时带回车(CR)"},
    {ctl::kSetDevice, "设置设备"},
    {ctl::kSetDefault, "恢复默认设置"},
    {ctl::kStatusCaption, "状态信息"},
    {ctl::kDisconnect, "断开连接"},
    {ctl::kGetVersion, "获取版本"},
    {ctl::kGuide, "使用说明"},
    {ctl::kGuide1, "首先，插入USB读卡器，并点击“查找设备”"},
    {ctl::kGuide2, "其次，若提示“检测设备成功”，便可进行设置刷卡器"},
    {ctl::kNote, "注: “整包数据结束时带回车(CR)”与“轨道数据局结束时带回车(CR)”，不能同时选中"},
    {kWindowTitle, "Ovrin系列设置程序"},
}};

// Holds the same identifiers in the same order as the Chinese table, so applying either one
// replaces every text the other set. A control added to one table needs a row in the other, and
// both sizes must grow. A row too many does not compile, but with a row too few the last element
// is zero-filled: id 0 with an empty text, which reads as a blank window title.
inline constexpr std::array<Caption, 22> kEnglishCaptions{{
    {ctl::kDeviceGroup, "Device Controls"},
    {ctl::kFindDevice, "Find Device"},
    {ctl::kSentinelGroup, "SS and ES flag option"},
    {ctl::kTrackGroup, "Output Track option"},
    {ctl::kOutputTrack1, "Output track 1 data"},
    {ctl::kOutputTrack2, "Output track 2 data"},
    {ctl::kOutputTrack3, "Output track 3 data"},
    {ctl::kCrGroup, "Output CR flag option"},
    {ctl::kCrTrack1, "Output (CR) flag at the end of Track 1"},
    {ctl::kCrTrack2, "Output (CR) flag at the end of Track 2"},
    {ctl::kCrTrack3, "Output (CR) flag at the end of Track 3"},
    {ctl::kCrPacket, "Output (CR) flag at the end of packet"},
    {ctl::kSetDevice, "Set Device"},
    {ctl::kSetDefault, "Set default format"},
    {ctl::kStatusCaption, "Status"},
    {ctl::kDisconnect, "Disconnect Device"},
    {ctl::kGetVersion, "Get Version"},
    {ctl::kGuide, "Specification"},
    {ctl::kGuide1, "First，insert USB magstripe card reader，then click“Find device”"},
    {ctl::kGuide2, "Second，if status information is “Detect device OK”, then you can “Set Device”"},
    {ctl::kNote,
     "Notice: “Output (CR) flag at the end of packet” and“Output (CR) flag at the end of Track X”， "
     "they cann't select at the same time"},
    {kWindowTitle, "Ovrin series demo"},
}};

}  // namespace ovrin
