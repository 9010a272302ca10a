// SPDX-License-Identifier: MIT
#include "web/WebHidTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The JavaScript half lives in hid.js (globalThis.ovrinHid); these are thin calls into it.
// Strings come back as malloc'd UTF-8 that the caller frees.
// clang-format off
EM_ASYNC_JS(int, ovrin_hid_enumerate, (int vendorId, int productId), {
    return await globalThis.ovrinHid.enumerate(vendorId, productId);
});
// Field values reach C++ as text, so a number such as 1133 comes back as the digits "1133", which
// Enumerate parses again. lengthBytesUTF8 leaves out the terminating zero, hence the extra byte.
EM_JS(char*, ovrin_hid_field, (int index, const char* name), {
    const value = globalThis.ovrinHid.field(index, UTF8ToString(name));
    const text = String(value);
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// Returns -1 when there are no lengths to give, leaving the three outputs untouched, otherwise 1
// or 0 for numbered reports or not. The pointers are byte addresses and HEAP32 counts four-byte
// elements, so address 4096 becomes element 1024.
EM_JS(int, ovrin_hid_lengths, (int index, int* input, int* output, int* feature), {
    const l = globalThis.ovrinHid.lengths(index);
    if (!l) return -1;
    HEAP32[input >> 2] = l.input;
    HEAP32[output >> 2] = l.output;
    HEAP32[feature >> 2] = l.feature;
    return l.numbered ? 1 : 0;
});
EM_ASYNC_JS(int, ovrin_hid_open, (int index), {
    return await globalThis.ovrinHid.open(index);
});
// slice copies the report out of wasm memory, so the bytes handed over stay the same while the
// call is suspended.
EM_ASYNC_JS(int, ovrin_hid_write, (int index, const unsigned char* report, int length, int limit), {
    return await globalThis.ovrinHid.write(index, HEAPU8.slice(report, report + length), limit);
});
// A number from the page is a status and passes through unchanged; otherwise it is the report's
// bytes, cut to the buffer. With a capacity of 8, a 64-byte report stores 8 bytes and returns 8.
EM_ASYNC_JS(int, ovrin_hid_read, (int index, unsigned char* buffer, int capacity, int limit), {
    const got = await globalThis.ovrinHid.read(index, limit);
    if (typeof got === "number") return got;
    const n = Math.min(got.length, capacity);
    HEAPU8.set(got.subarray(0, n), buffer);
    return n;
});
EM_JS(void, ovrin_hid_discard, (int index), {
    globalThis.ovrinHid.discard(index);
});
EM_ASYNC_JS(void, ovrin_hid_close, (int index), {
    await globalThis.ovrinHid.close(index);
});
// clang-format on

namespace ovrin::web {

namespace {

// Enumerate writes this prefix and IndexOf parses it, so both must keep the same form.
constexpr std::string_view kPathPrefix = "webhid:";

std::string Field(int index, const char* name)
{
    char* raw = ovrin_hid_field(index, name);
    std::string text(raw);
    std::free(raw);
    return text;
}

// "webhid:3" names entry 3 of the last enumeration; -1 for anything else.
int IndexOf(const std::string& path)
{
    // A bare "webhid:" is refused here, since the loop below would otherwise leave it as entry 0.
    if (path.rfind(kPathPrefix, 0) != 0 || path.size() == kPathPrefix.size()) return -1;
    int index = 0;
    for (std::size_t i = kPathPrefix.size(); i < path.size(); ++i) {
        // The bound is tested before the multiplication: an index of 100000 can still grow to
        // 1000009 at most, and a further digit is refused, so the int cannot overflow.
        if (path[i] < '0' || path[i] > '9' || index > 100000) return -1;
        index = index * 10 + (path[i] - '0');
    }
    return index;
}

expected<ReportLengths, std::string> LengthsAt(int index)
{
    int input = 0, output = 0, feature = 0;
    const int numbered = ovrin_hid_lengths(index, &input, &output, &feature);
    if (numbered < 0) return unexpected(Field(index, "lastError"));
    return ReportLengths{static_cast<std::size_t>(input), static_cast<std::size_t>(output),
                         static_cast<std::size_t>(feature), numbered == 1};
}

// Zero or more is a byte count, -1 a timeout and any other negative code a failure. The error text
// is fetched at once, while it still belongs to this call.
IoResult ResultOf(int code, int index)
{
    if (code >= 0) return {IoStatus::Ok, static_cast<std::size_t>(code), {}, 0};
    if (code == -1) return {IoStatus::Timeout, 0, Field(index, "lastError"), 0};
    return {IoStatus::Failed, 0, Field(index, "lastError"), 0};
}

class WebHidDevice final : public HidDevice {
public:
    explicit WebHidDevice(int index) : m_index(index) {}
    // Closing awaits the page's promise, so destroying a device can suspend the wasm.
    ~WebHidDevice() override { ovrin_hid_close(m_index); }

    expected<ReportLengths, std::string> Lengths() override { return LengthsAt(m_index); }

    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds limit) override
    {
        if (report.empty()) return {IoStatus::Failed, 0, "empty report", 0};
        const int code = ovrin_hid_write(m_index, report.data(), static_cast<int>(report.size()),
                                         static_cast<int>(limit.count()));
        IoResult result = ResultOf(code, m_index);
        // On success the code serves just as a flag: a 64-byte report counts as 64 bytes written
        // even if the page answered 0.
        if (result.status == IoStatus::Ok) result.bytes = report.size();
        return result;
    }

    IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override
    {
        const int code = ovrin_hid_read(m_index, buffer.data(), static_cast<int>(buffer.size()),
                                        static_cast<int>(limit.count()));
        // A read of 0 bytes is Ok with an empty result, distinct from a timeout.
        return ResultOf(code, m_index);
    }

    void DiscardPendingInput() override { ovrin_hid_discard(m_index); }

private:
    int m_index;
};

}  // namespace

expected<std::vector<HidDeviceInfo>, std::string> WebHidTransport::Enumerate(std::uint16_t vendorId,
                                                                            std::uint16_t productId)
{
    const int count = ovrin_hid_enumerate(vendorId, productId);
    // A failed enumeration has no entry to ask, so the error is requested with index -1.
    if (count < 0) return unexpected(Field(-1, "lastError"));
    std::vector<HidDeviceInfo> found;
    for (int i = 0; i < count; ++i) {
        HidDeviceInfo info;
        // The loop index is both the number in the path and the key for Field, so Open reaches the
        // same entry that was described here.
        info.path = std::string(kPathPrefix) + std::to_string(i);
        info.vendorId = static_cast<std::uint16_t>(std::atoi(Field(i, "vendorId").c_str()));
        info.productId = static_cast<std::uint16_t>(std::atoi(Field(i, "productId").c_str()));
        // WebHID gives no device version number (bcdDevice): 0 stands for it, and the page says
        // "unknown" where the text would show it.
        info.versionNumber = 0;
        // hidapi's value for an unknown interface number.
        info.interfaceNumber = -1;
        info.usagePage = static_cast<std::uint16_t>(std::atoi(Field(i, "usagePage").c_str()));
        info.usage = static_cast<std::uint16_t>(std::atoi(Field(i, "usage").c_str()));
        info.product = Field(i, "productName");
        found.push_back(std::move(info));
    }
    return found;
}

expected<std::unique_ptr<HidDevice>, OpenError> WebHidTransport::Open(const std::string& path)
{
    const int index = IndexOf(path);
    if (index < 0) return unexpected(OpenError{OpenFailure::Gone, "no WebHID device " + path});
    switch (ovrin_hid_open(index)) {
    // The device object is made after a successful open, so a failed one runs no destructor and no
    // close.
    case 0: return std::make_unique<WebHidDevice>(index);
    case 1: return unexpected(OpenError{OpenFailure::Gone, Field(index, "lastError")});
    case 2: return unexpected(OpenError{OpenFailure::PermissionDenied, Field(index, "lastError")});
    default: return unexpected(OpenError{OpenFailure::Other, Field(index, "lastError")});
    }
}

expected<ReportLengths, std::string> WebHidTransport::LengthsOf(const std::string& path)
{
    const int index = IndexOf(path);
    if (index < 0) return unexpected("no WebHID device " + path);
    // Needs no open device: the lengths are looked up by index, through the same helper an open
    // device uses.
    return LengthsAt(index);
}

}  // namespace ovrin::web
