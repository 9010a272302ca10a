// SPDX-License-Identifier: MIT
#pragma once

namespace ovrin {

// Identifiers of the main settings window's controls; each is also the widget's objectName.
namespace ctl {
inline constexpr int kNone = -1;
inline constexpr int kDeviceGroup = 1000;
inline constexpr int kFindDevice = 1001;
inline constexpr int kChinese = 1002;
inline constexpr int kEnglish = 1003;
inline constexpr int kSentinelGroup = 1004;
inline constexpr int kStart1 = 1005;
inline constexpr int kEnd1 = 1006;
inline constexpr int kEnd2 = 1007;
inline constexpr int kEnd3 = 1008;
inline constexpr int kStart3 = 1009;
inline constexpr int kStart2 = 1010;
inline constexpr int kOutputTrack1 = 1011;
inline constexpr int kOutputTrack2 = 1012;
inline constexpr int kOutputTrack3 = 1013;
inline constexpr int kCrTrack1 = 1014;
inline constexpr int kCrTrack2 = 1015;
inline constexpr int kCrTrack3 = 1016;
inline constexpr int kCrPacket = 1017;
inline constexpr int kTrackGroup = 1018;
inline constexpr int kCrGroup = 1019;
inline constexpr int kSetDevice = 1020;
inline constexpr int kSetDefault = 1021;
inline constexpr int kStatusCaption = 1022;
inline constexpr int kStatus = 1023;
inline constexpr int kDisconnect = 1024;
inline constexpr int kGetVersion = 1025;
inline constexpr int kGuide = 1026;
inline constexpr int kGuide1 = 1027;
inline constexpr int kGuide2 = 1028;
inline constexpr int kNote = 1029;
}  // namespace ctl

// Resource identifiers.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_SETUP_DIALOG = 102;
inline constexpr int IDM_ABOUTBOX = 0x0010;
// String 101, the About item of the system menu, and its text (also in the Windows program's
// string table, app/windows/Resources.rc).
inline constexpr unsigned kAboutStringId = 101;
inline constexpr const char* IDS_ABOUTBOX = "关于Tamsk(&A)...";

}  // namespace ovrin
