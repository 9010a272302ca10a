// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reader/Language.h"
#include "reader/ReaderRule.h"

namespace ovrin {

// Every status and message text of the reader link. The texts are UTF-8 renderings of the
// reader's original code page 936 texts and are shown exactly as they stand.
enum class MessageId : std::uint8_t {
    // Find Device and Disconnect Device
    FindAlreadyConnected,
    FindListFailed,
    FindDetailFailed,       // message box, title "Error"
    FindFound,              // template: %X is the version number, see FoundText
    FindNotFound,
    DisconnectDone,
    DisconnectNotConnected,
    // Set Device and Get Version
    NotConnected,
    NoTrack,                // message box, title "Error"
    NoPreparsedData,        // English in both languages
    SendTimeout,            // Set Device: status; Get Version: message box, title "Error"
    SetSendOk,
    SetReceiveTimeout,      // status, then a message box, title "ERROR"
    SetFailed,              // status and message box, title "ERROR"
    SetOk,                  // status and message box, title "Information"
    VersionSendOk,
    VersionReceiveTimeout,
    // Ours: the reader's output report cannot hold the command frame
    FrameRefused,
    // Ours: a matching device refused access; templates: %s is the device path, %r the rule's
    // file; one per place the udev rule was found, see AccessDeniedText
    AccessDenied,            // no rule installed
    AccessDeniedRuleRead,    // the rule is where udev reads it
    AccessDeniedRuleNotRead, // the rule lies under a prefix udev does not read
    AccessDeniedNoUdev,      // a platform without udev
    Count_
};

struct MessageText {
    std::string_view chinese;
    std::string_view english;
};

inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count_);

// Indexed by MessageId.
extern const std::array<MessageText, kMessageCount> kMessageTable;

// Message box titles; the same in both languages. "Error" and "ERROR" are two different titles.
inline constexpr std::string_view kTitleError = "Error";
inline constexpr std::string_view kTitleErrorUpper = "ERROR";
inline constexpr std::string_view kTitleInformation = "Information";

// The text as it stands in the table (templates keep their placeholder).
std::string_view Text(MessageId id, Language language);

// "设备已连接,ver%X" / "Detect device OK,ver%X" with the version number in upper-case hex
// without leading zeros: 0x0100 gives ver100, 0 gives ver0.
std::string FoundText(std::uint16_t versionNumber, Language language);

// The access-denied text naming the device path and the remedy that fits where the reader's
// udev rule is; it ends by pointing to ovrin-config doctor.
std::string AccessDeniedText(std::string_view path, const ReaderRule& rule, Language language);
// The same, with the rule as this machine has it now.
std::string AccessDeniedText(std::string_view path, Language language);

}  // namespace ovrin
