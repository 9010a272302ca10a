#pragma once

#include <array>
#include <string_view>

#include "reader/Messages.h"

namespace ovrin {

// A reader present but refused: Windows lets any user open a HID device, so what refuses is a
// program holding it without sharing, or the system keeping a keyboard collection to itself.
inline constexpr MessageText kAccessDeniedMessage{
    "无权打开读卡器 %s。Windows 拒绝了访问:可能有其他程序独占了读卡器。"
    "请关闭其他使用读卡器的程序(如另一个设置工具或收银程序),然后重新插拔读卡器。",
    "Permission denied opening the reader at %s. Windows refused access: another program may "
    "hold the reader. Close any other program that uses the reader (another setup utility, a "
    "point-of-sale program), then replug the reader."};

// What the remedy names in both languages, for the tests that look for it.
inline constexpr std::array<std::string_view, 1> kAccessRemedyMarkers{"Windows"};

}  // namespace ovrin
