// SPDX-License-Identifier: MIT
// The report descriptor parser on bytes a device chooses, raw and as the hex text the CLI reads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "reader/hid/HexText.h"
#include "reader/hid/ReportDescriptor.h"

namespace {

void CheckParse(std::span<const std::uint8_t> bytes)
{
    const auto lengths = ovrin::ParseReportDescriptor(bytes);
    if (!lengths) {
        FUZZ_CHECK(lengths.error().offset <= bytes.size());
        FUZZ_CHECK(!lengths.error().reason.empty());
        return;
    }
    // The platform's lengths are 16-bit, and a present kind has at least its report ID byte.
    for (const std::size_t length : {lengths->input, lengths->output, lengths->feature}) {
        FUZZ_CHECK(length <= ovrin::kMaxReportBytes);
    }
    // The same bytes give the same lengths.
    const auto again = ovrin::ParseReportDescriptor(bytes);
    FUZZ_CHECK(again && again->input == lengths->input && again->output == lengths->output &&
               again->feature == lengths->feature && again->numbered == lengths->numbered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    CheckParse(bytes);
    if (const auto decoded = ovrin::DescriptorBytes(bytes); decoded) CheckParse(*decoded);
    return 0;
}
