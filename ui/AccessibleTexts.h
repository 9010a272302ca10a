// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "ui/ControlIds.h"

namespace ovrin {

// Accessible names and descriptions of the controls that have no caption of their own, in both
// languages. The status line and the guide frame take the captions of 1022 and 1026 instead.
struct AccessibleText {
    int id;
    std::string_view chineseName;
    std::string_view englishName;
    std::string_view chineseDescription;
    std::string_view englishDescription;
};

inline constexpr std::string_view kSentinelChinese = "一个字符，留空为无";
inline constexpr std::string_view kSentinelEnglish = "One character; empty for none";

inline constexpr std::array<AccessibleText, 6> kAccessibleTexts{{
    {ctl::kStart1, "一轨起始符(SS)", "Track 1 start sentinel (SS)", kSentinelChinese, kSentinelEnglish},
    {ctl::kEnd1, "一轨结束符(ES)", "Track 1 end sentinel (ES)", kSentinelChinese, kSentinelEnglish},
    {ctl::kStart2, "二轨起始符(SS)", "Track 2 start sentinel (SS)", kSentinelChinese, kSentinelEnglish},
    {ctl::kEnd2, "二轨结束符(ES)", "Track 2 end sentinel (ES)", kSentinelChinese, kSentinelEnglish},
    {ctl::kStart3, "三轨起始符(SS)", "Track 3 start sentinel (SS)", kSentinelChinese, kSentinelEnglish},
    {ctl::kEnd3, "三轨结束符(ES)", "Track 3 end sentinel (ES)", kSentinelChinese, kSentinelEnglish},
}};

// The intro screen: the screen itself, its enter button and its close button.
struct IntroAccessibleTexts {
    std::string_view screen;
    std::string_view enter;
    std::string_view enterDescription;
    std::string_view close;
    std::string_view closeDescription;
};

inline constexpr IntroAccessibleTexts kIntroChinese{"Ovrin系列设置程序", "进入", "打开设置窗口", "关闭", "退出程序"};
inline constexpr IntroAccessibleTexts kIntroEnglish{"Ovrin series demo", "Enter", "Opens the settings window", "Close",
                                                    "Quits the program"};

}  // namespace ovrin
