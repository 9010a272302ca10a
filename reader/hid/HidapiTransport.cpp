// SPDX-License-Identifier: MIT
#include "reader/hid/HidapiTransport.h"

#include <cerrno>

#include "reader/hid/HidapiDevice.h"
#include "reader/hid/ReportDescriptor.h"

namespace ovrin {

namespace {

// Finds and opens HID devices through a table of hidapi calls. Enumerate copies the library's list
// into records of its own, and a path from there can go to Open, which wraps the raw handle in a
// HidapiDevice along with the report lengths worked out for that path. The call table is shared,
// since the deleters of handles and lists need it as long as they live.
bool IsPermission(int error) { return error == EACCES || error == EPERM; }
bool IsGone(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

// hidapi keeps open(2)'s errno; where it does not, access(2) on the path tells the same apart.
OpenFailure ClassifyOpenFailure(int openErrno, int accessErrno)
{
    // Permission is tested first and either errno is enough: an open that left 0 with an access
    // result of EACCES is PermissionDenied, and so is ENOENT paired with EACCES.
    if (IsPermission(openErrno) || IsPermission(accessErrno)) return OpenFailure::PermissionDenied;
    if (IsGone(openErrno) || IsGone(accessErrno)) return OpenFailure::Gone;
    return OpenFailure::Other;
}

std::expected<ReportLengths, std::string> DescriptorLengths(const HidapiCalls& calls, const std::string& path)
{
    // Where the platform gives lengths itself, no descriptor is fetched or parsed.
    if (calls.reportLengths) return calls.reportLengths(path);
    auto descriptor = calls.reportDescriptor(path);
    if (!descriptor) return std::unexpected(descriptor.error());
    auto lengths = ParseReportDescriptor(*descriptor);
    if (!lengths) return std::unexpected("report descriptor of " + path + ", " + Describe(lengths.error()));
    return *lengths;
}

}  // namespace

// The table is const once stored, so devices that outlive the transport keep calling the same
// functions.
HidapiTransport::HidapiTransport(HidapiCalls calls)
    : m_calls(std::make_shared<const HidapiCalls>(std::move(calls)))
{
}

HidapiTransport::~HidapiTransport() = default;

std::expected<std::vector<HidDeviceInfo>, std::string> HidapiTransport::Enumerate(std::uint16_t vendorId,
                                                                                std::uint16_t productId)
{
    // hidapi gives no list both when nothing matches and when it cannot look: either way, none.
    const HidEnumeration list(m_calls->enumerate(vendorId, productId), HidEnumerationFreer{m_calls});
    std::vector<HidDeviceInfo> devices;
    for (const hid_device_info* entry = list.get(); entry != nullptr; entry = entry->next) {
        // hidapi takes an ID of 0 as a wildcard; this test keeps the match exact, whatever the
        // call returned.
        if (entry->vendor_id != vendorId || entry->product_id != productId) continue;
        HidDeviceInfo info;
        if (entry->path != nullptr) info.path = entry->path;
        info.vendorId = entry->vendor_id;
        info.productId = entry->product_id;
        info.versionNumber = entry->release_number;
        info.interfaceNumber = entry->interface_number;
        info.usagePage = entry->usage_page;
        info.usage = entry->usage;
        // The wide strings belong to the list, which is freed on return, so the record keeps
        // converted copies.
        info.product = Utf8FromWide(entry->product_string);
        info.manufacturer = Utf8FromWide(entry->manufacturer_string);
        info.serial = Utf8FromWide(entry->serial_number);
        devices.push_back(std::move(info));
    }
    return devices;
}

std::string HidapiVersionText()
{
    const char* text = hid_version_str();
    return text == nullptr ? std::string("unknown") : std::string(text);
}

std::expected<std::vector<std::uint8_t>, std::string> HidapiTransport::ReportDescriptor(const std::string& path)
{
    // Calling an empty std::function would throw, so a table without this entry leaves the answer
    // to the base class.
    if (!m_calls->reportDescriptor) return HidTransport::ReportDescriptor(path);
    return m_calls->reportDescriptor(path);
}

std::expected<ReportLengths, std::string> HidapiTransport::LengthsOf(const std::string& path)
{
    return DescriptorLengths(*m_calls, path);
}

std::expected<std::unique_ptr<HidDevice>, OpenError> HidapiTransport::Open(const std::string& path)
{
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
    errno = 0;
    hid_device* raw = m_calls->openPath(path.c_str());
    // Saved at once, because the access check and the error text below may change errno.
    const int openErrno = errno;
    if (raw == nullptr) {
        const int accessErrno = m_calls->accessError ? m_calls->accessError(path) : 0;
        // There is no device to ask after a failed open, so null asks for the library's own last
        // error.
        std::string message = HidapiErrorText(*m_calls, nullptr);
        if (openErrno != 0) message += " (errno " + std::to_string(openErrno) + ")";
        return std::unexpected(OpenError{ClassifyOpenFailure(openErrno, accessErrno), std::move(message)});
    }
    // Owned from here on, so the handle is closed even if a later step throws.
    HidDeviceHandle handle(raw, HidDeviceCloser{m_calls});
    // Failing to get the lengths does not fail the open: the error travels with the device, whose
    // Lengths() returns it.
    auto lengths = DescriptorLengths(*m_calls, path);
    return std::make_unique<HidapiDevice>(m_calls, std::move(handle), std::move(lengths));
}

std::unique_ptr<HidTransport> MakeHidapiTransport()
{
    return std::make_unique<HidapiTransport>(SystemHidapiCalls());
}

}  // namespace ovrin
