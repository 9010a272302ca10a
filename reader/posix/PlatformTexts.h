#pragma once

#include <array>
#include <string_view>

#include "reader/Messages.h"

namespace ovrin {

// A reader present but refused: on Linux the hidraw node's permissions, which the udev rule sets.
inline constexpr MessageText kAccessDeniedMessage{
    "无权打开读卡器 %s。请安装 udev 规则 70-ovrin-reader.rules(放入 /etc/udev/rules.d/),"
    "然后执行 udevadm control --reload-rules && udevadm trigger,或重新插拔读卡器。",
    "Permission denied opening the reader at %s. Install the udev rule 70-ovrin-reader.rules "
    "(into /etc/udev/rules.d/), then run: udevadm control --reload-rules && udevadm trigger, "
    "or replug the reader."};

// What the remedy names in both languages, for the tests that look for it.
inline constexpr std::array<std::string_view, 2> kAccessRemedyMarkers{
    "70-ovrin-reader.rules", "udevadm control --reload-rules && udevadm trigger"};

}  // namespace ovrin
