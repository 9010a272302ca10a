#include "reader/hid/HidapiCalls.h"

#include <cerrno>
#include <unistd.h>

#include "reader/hid/SysfsDescriptor.h"

namespace ovrin {

namespace {

// hidapi's texts are wide strings (UTF-32 here); a bound keeps a runaway text from a broken
// library or device short.
constexpr std::size_t kMaxErrorChars = 1024;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

HidapiCalls SystemHidapiCalls()
{
    HidapiCalls calls;
    calls.enumerate = [](unsigned short vendorId, unsigned short productId) {
        return ::hid_enumerate(vendorId, productId);
    };
    calls.freeEnumeration = [](hid_device_info* list) { ::hid_free_enumeration(list); };
    calls.openPath = [](const char* path) { return ::hid_open_path(path); };
    calls.close = [](hid_device* device) { ::hid_close(device); };
    calls.write = [](hid_device* device, const unsigned char* data, std::size_t length) {
        return ::hid_write(device, data, length);
    };
    calls.readTimeout = [](hid_device* device, unsigned char* data, std::size_t length, int milliseconds) {
        return ::hid_read_timeout(device, data, length, milliseconds);
    };
    calls.error = [](hid_device* device) { return ::hid_error(device); };
    calls.reportDescriptor = [](const std::string& path) { return ReadSysfsReportDescriptor(path); };
    calls.accessError = [](const std::string& path) {
        return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
    };
    return calls;
}

std::string HidapiErrorText(const HidapiCalls& calls, hid_device* device)
{
    const wchar_t* text = calls.error ? calls.error(device) : nullptr;
    if (text == nullptr || *text == L'\0') return "unknown error";
    return Utf8FromWide(text);
}

std::string Utf8FromWide(const wchar_t* text)
{
    std::string out;
    if (text == nullptr) return out;
    for (std::size_t i = 0; i < kMaxErrorChars && text[i] != L'\0'; ++i) {
        AppendUtf8(out, static_cast<char32_t>(text[i]));
    }
    return out;
}

}  // namespace ovrin
