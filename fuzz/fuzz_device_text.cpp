// SPDX-License-Identifier: MIT
// Whatever a reader says, ovrin-config's text output holds no control character but the line
// breaks it writes itself. The first byte picks the language and the command: `version`, with the
// rest as the reply to the version query, or `list`, with the rest as the reader's product string.
// The line counts are those of a plain reply and a plain name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "reader/HidTransport.h"

namespace {

// Runs the same command twice through RunCli, once with fixed plain answers and once with the
// fuzzer's, and compares the two results. AnsweringTransport lists one reader and opens an
// AnsweringDevice that holds the reply. Run plugs that transport in, with streams of its own for
// each call, and returns the status and both texts. The plain run is the yardstick for status and
// line counts, while the control character check looks at the second run alone.
constexpr std::size_t kReportLength = 65;

// One reader whose every read returns the same report.
class AnsweringDevice final : public ovrin::HidDevice {
public:
    explicit AnsweringDevice(std::vector<std::uint8_t> reply) : m_reply(std::move(reply)) {}

    std::expected<ovrin::ReportLengths, std::string> Lengths() override
    {
        return ovrin::ReportLengths{kReportLength, kReportLength, 0, false};
    }
    // Drops the report and claims it was sent whole, so the reply cannot depend on what was asked.
    ovrin::IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds) override
    {
        return {ovrin::IoStatus::Ok, report.size(), {}};
    }
    // Zeroes the buffer, copies in as much of the reply as fits and reports a full read. In a
    // 65-byte buffer a 5-byte reply is followed by 60 zeros.
    ovrin::IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds) override
    {
        std::fill(buffer.begin(), buffer.end(), 0);
        const std::size_t count = std::min(buffer.size(), m_reply.size());
        std::copy_n(m_reply.begin(), count, buffer.begin());
        return {ovrin::IoStatus::Ok, buffer.size(), {}};
    }
    void DiscardPendingInput() override {}

private:
    std::vector<std::uint8_t> m_reply;
};

class AnsweringTransport final : public ovrin::HidTransport {
public:
    AnsweringTransport(std::vector<std::uint8_t> reply, std::string product)
        : m_reply(std::move(reply)), m_product(std::move(product))
    {
    }

    // Echoes the IDs it is asked for, so the reader matches any query; of its fields the product
    // string is the one under test.
    std::expected<std::vector<ovrin::HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                          std::uint16_t productId) override
    {
        ovrin::HidDeviceInfo info;
        info.path = "/dev/hidraw0";
        info.vendorId = vendorId;
        info.productId = productId;
        info.versionNumber = 0x0100;
        info.usagePage = 0xFF00;
        info.usage = 0x0001;
        info.product = m_product;
        return std::vector<ovrin::HidDeviceInfo>{info};
    }
    std::expected<std::unique_ptr<ovrin::HidDevice>, ovrin::OpenError> Open(const std::string&) override
    {
        return std::make_unique<AnsweringDevice>(m_reply);
    }

private:
    std::vector<std::uint8_t> m_reply;
    std::string m_product;
};

struct Output {
    int status = 0;
    std::string out;
    std::string err;
};

Output Run(const std::string& command, const std::vector<std::uint8_t>& reply, const std::string& product,
           const std::string& language)
{
    const ovrin::cli::Transports transports{
        [](const ovrin::SimulatedFaults&) { return ovrin::ReaderBackend{}; },
        [reply, product] { return std::make_unique<AnsweringTransport>(reply, product); },
    };
    ovrin::ReaderLinkOptions options;
    options.transferLimit = std::chrono::milliseconds(0);
    // Returns at once, so pauses made through it cost the fuzzer no time.
    options.sleep = [](std::chrono::milliseconds) {};
    const std::vector<std::string> args = {"--lang", language, command};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = ovrin::cli::RunCli(args, transports, ovrin::Language::English, {in, out, err}, options);
    return {status, out.str(), err.str()};
}

// Works on bytes, not decoded characters. C2 9B, which is U+009B, fails, while the 9B that ends E4
// BD 9B passes because its lead is not C2.
void CheckNoControls(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        FUZZ_CHECK(byte == '\n' || (byte >= 0x20 && byte != 0x7F));
        // C1 controls in UTF-8, and bare bytes of that range.
        FUZZ_CHECK(!(byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) < 0xA0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte is the selector, so an empty input has nothing to choose with.
    if (size == 0) return 0;
    // Bits 0 and 1 choose independently: 0x00 runs version in English, 0x03 runs list in Chinese.
    const std::string language = (data[0] & 1U) != 0 ? "zh" : "en";
    const std::string command = (data[0] & 2U) != 0 ? "list" : "version";
    const std::vector<std::uint8_t> plainReply = {0x00, 0x02, 0x05, 'V', 0x03};
    const std::string plainProduct = "Card Reader";

    std::vector<std::uint8_t> reply = plainReply;
    std::string product = plainProduct;
    if (command == "version") {
        // Takes at most 65 bytes after the selector: with size 100 the range ends at data + 66.
        // With size 1 the reply is empty.
        reply.assign(data + 1, data + std::min(size, kReportLength + 1));
    } else {
        product.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    }
    const Output plain = Run(command, plainReply, plainProduct, language);
    const Output run = Run(command, reply, product, language);
    FUZZ_CHECK(run.status == plain.status);
    CheckNoControls(run.out);
    CheckNoControls(run.err);
    // CheckNoControls lets line breaks through, so a break that came from the reader's own text
    // shows up here, as a count above the plain run's.
    FUZZ_CHECK(std::count(run.out.begin(), run.out.end(), '\n') == std::count(plain.out.begin(), plain.out.end(), '\n'));
    FUZZ_CHECK(std::count(run.err.begin(), run.err.end(), '\n') == std::count(plain.err.begin(), plain.err.end(), '\n'));
    return 0;
}
