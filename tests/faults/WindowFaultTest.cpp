// SPDX-License-Identifier: MIT
// The faults of the hidapi backend as the user meets them in the window: the status line and the
// message boxes after Find Device and Set Device, the form untouched, the reader still connected
// after a failed transfer.
#include "FaultCases.h"
#include "WindowRig.h"

namespace ovrin::faults {
namespace {

class WindowFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WindowFault, ShowsTheTextsAndBoxesAndLosesNothingOnTheForm)
{
    const FaultCase& c = GetParam();
    FaultyReader reader(c.script);
    const auto transport = reader.Transport();
    WindowRig window(*transport);
    // The window starts in Chinese; the cases are written in English.
    window.Click(ctl::kEnglish);
    window.Click(ctl::kFindDevice);
    window.Click(ctl::kSetDevice);

    Texts shown = c.version;
    shown.insert(shown.end(), c.set.begin(), c.set.end());
    QString status;
    std::vector<WindowBox> boxes;
    for (const test::Shown& s : shown) {
        if (s.kind == test::Shown::Kind::Status) status = QString::fromStdString(s.text);
        if (s.kind == test::Shown::Kind::Box) {
            boxes.push_back({QString::fromStdString(s.text), QString::fromStdString(s.title), s.icon});
        }
    }
    EXPECT_EQ(window.Status(), status);
    ASSERT_EQ(window.boxes.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(window.boxes[i].text, boxes[i].text) << i;
        EXPECT_EQ(window.boxes[i].title, boxes[i].title) << i;
        EXPECT_EQ(window.boxes[i].icon, boxes[i].icon) << i;
    }
    EXPECT_EQ(window.Dialog().ReadForm(), FormatSettings::Factory());
    EXPECT_EQ(window.Dialog().IsConnected(), c.versionExit != 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, WindowFault, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovrin::faults
