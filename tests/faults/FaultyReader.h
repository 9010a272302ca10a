// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FakeHidapi.h"
#include "reader/HidTransport.h"
#include "reader/hid/HidapiCalls.h"

namespace ovrin::faults {

using Bytes = std::vector<std::uint8_t>;

inline const std::string kReaderPath = "/dev/hidraw-reader";
inline constexpr std::string_view kFakeVersion = "FAKE-V2";

// A vendor-defined report descriptor with one input and one output report of the given data
// lengths; numbered gives the input report ID 1 and the output report ID 2.
Bytes ReaderDescriptor(std::size_t inputBytes, std::size_t outputBytes, bool numbered = false);

// An unnumbered descriptor whose report lengths, as the platform counts them (the ID byte
// included), are these; a length of 0 leaves that kind of report out.
Bytes DescriptorWithLengths(std::size_t inputLength, std::size_t outputLength);

// A healthy reader's answer to one written report (report ID byte first), as hidraw hands it out
// on an unnumbered device: the frame without the ID byte, padded with zeros or cut to `payload`
// bytes. Nothing for a report that is no command of the reader's.
std::vector<Bytes> HealthyReplies(std::span<const std::uint8_t> written, std::size_t payload);

// Where the reader goes away.
enum class Vanish { Never, AfterListing, DuringWrite, DuringRead };

// What the reader does wrong. Replies are queued as the device sends them, after each write that
// completes; a late reply comes after the first read of a command that found nothing.
struct ReaderScript {
    Bytes descriptor = ReaderDescriptor(64, 64);
    Vanish vanish = Vanish::Never;
    bool readsFail = false;
    testing::WriteMode writeMode = testing::WriteMode::Complete;
    std::function<std::vector<Bytes>(std::span<const std::uint8_t> written, int writeIndex)> replies =
        [](std::span<const std::uint8_t> written, int) { return HealthyReplies(written, 64); };
    Bytes lateReply;
};

// The hidapi test double with one reader on it, and the script's faults woven into its calls.
class FaultyReader {
public:
    explicit FaultyReader(ReaderScript script);
    ~FaultyReader();
    FaultyReader(const FaultyReader&) = delete;
    FaultyReader& operator=(const FaultyReader&) = delete;

    HidapiCalls Calls() const;
    std::unique_ptr<HidTransport> Transport() const;
    testing::FakeHidapi& Fake() { return *m_fake; }

    // The longest wait any read asked the library for.
    std::chrono::milliseconds LongestReadWait() const;

private:
    struct Shared;
    // Shared with the calls, which a write still in flight may hold past the reader's end.
    std::shared_ptr<testing::FakeHidapi> m_fake;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace ovrin::faults
