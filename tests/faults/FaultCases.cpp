// SPDX-License-Identifier: MIT
#include "FaultCases.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "reader/Protocol.h"

namespace ovrin::faults {

using test::ErrorBox;
using test::ErrorUpperBox;
using test::InfoBox;
using test::Pause;
using test::Shown;
using test::Status;

Bytes VerdictReply(std::uint8_t verdict)
{
    Bytes reply(64, 0x00);
    const std::uint8_t frame[] = {kFrameStart, kCommandSetFormat, verdict, kFrameEnd};
    std::copy(std::begin(frame), std::end(frame), reply.begin());
    return reply;
}

namespace {

const Shown kFound = Status("Detect device OK,ver100");

// What a device that numbers its reports sends: the ID byte, then the report.
Bytes Numbered(std::uint8_t id, Bytes report)
{
    report.insert(report.begin(), id);
    report.resize(65, 0x00);
    return report;
}

ReaderScript Script(const std::function<void(ReaderScript&)>& change)
{
    ReaderScript script;
    change(script);
    return script;
}

ReaderScript RepliesCutTo(std::size_t bytes)
{
    return Script([bytes](ReaderScript& s) {
        s.replies = [bytes](std::span<const std::uint8_t> written, int) {
            auto replies = HealthyReplies(written, 64);
            for (Bytes& r : replies) r.resize(bytes);
            return replies;
        };
    });
}

const Texts kVersionOk = {kFound, Pause(), Status("Set Command OK!"), Status("FAKE-V2"), InfoBox("FAKE-V2")};
const Texts kSetOk = {Status("Send data success"), Status("Set format OK!"), InfoBox("Set format OK!")};
const Texts kNotFound = {Status("Device disconnected!"), Pause(), Status("No device connected!")};
const Texts kVersionReadFailed = {kFound, Pause(), Status("Set Command OK!"), Status("Receive data timeout!")};
const Texts kSetWriteFailed = {Status("Send data timeout!"), Status("Receive data timeout"),
                               ErrorUpperBox("Receive data timeout")};
const Texts kSetReadFailed = {Status("Send data success"), Status("Receive data timeout"),
                              ErrorUpperBox("Receive data timeout")};

}  // namespace

const Texts kVersionWriteFailed = {kFound, Pause(), ErrorBox("Send data timeout!"), Status("Receive data timeout!")};

std::vector<FaultCase> FaultCases()
{
    return {
        {"Healthy", {}, kVersionOk, 0, "FAKE-V2\n", kSetOk, 0, "accepted\n"},
        // Listed, then gone before it is opened: skipped as a device that does not open.
        {"VanishesBetweenListingAndOpening", Script([](ReaderScript& s) { s.vanish = Vanish::AfterListing; }),
         kNotFound, 3, "", {Status("No device connected!")}, 3, ""},
        // A failed transfer is reported as its timeout is, at once; the reader stays connected.
        {"VanishesDuringAWrite", Script([](ReaderScript& s) { s.vanish = Vanish::DuringWrite; }),
         kVersionWriteFailed, 4, "", kSetWriteFailed, 4, ""},
        {"VanishesDuringARead", Script([](ReaderScript& s) { s.vanish = Vanish::DuringRead; }),
         kVersionReadFailed, 4, "", kSetWriteFailed, 4, ""},
        {"ReadsFail", Script([](ReaderScript& s) { s.readsFail = true; }), kVersionReadFailed, 4, "",
         kSetReadFailed, 4, ""},
        // A write stuck in the kernel costs its command the limit, and the read after it the same.
        {"WriteNeverFinishes", Script([](ReaderScript& s) { s.writeMode = testing::WriteMode::Block; }),
         kVersionWriteFailed, 4, "", kSetWriteFailed, 4, ""},
        // Fewer bytes than the report length: the rest of the reply buffer stays zero.
        {"RepliesOfThreeBytes", RepliesCutTo(3),
         {kFound, Pause(), Status("Set Command OK!"), Status("F"), InfoBox("F")}, 0, "F\n", kSetOk, 0, "accepted\n"},
        {"RepliesOfTwoBytes", RepliesCutTo(2), {kFound, Pause(), Status("Set Command OK!"), Status(""), InfoBox("")},
         0, "\n", {Status("Send data success")}, 1, "none\n"},
        // On a device that numbers its reports, a report with another ID is not the reply.
        {"ReportsWithAnotherId",
         Script([](ReaderScript& s) {
             s.descriptor = ReaderDescriptor(64, 64, true);
             s.replies = [](std::span<const std::uint8_t> written, int) {
                 auto replies = HealthyReplies(written, 64);
                 for (Bytes& r : replies) r = Numbered(0x02, r);
                 return replies;
             };
         }),
         kVersionReadFailed, 4, "", kSetReadFailed, 4, ""},
        {"AReportWithAnotherIdBeforeTheReply",
         Script([](ReaderScript& s) {
             s.descriptor = ReaderDescriptor(64, 64, true);
             s.replies = [](std::span<const std::uint8_t> written, int) {
                 auto replies = HealthyReplies(written, 64);
                 for (Bytes& r : replies) r = Numbered(0x00, r);
                 replies.insert(replies.begin(), Numbered(0x01, Bytes(64, 0xAA)));
                 return replies;
             };
         }),
         kVersionOk, 0, "FAKE-V2\n", kSetOk, 0, "accepted\n"},
        // The version reply comes after Get Version has given up; its text starts with 'Y', the
        // accepting verdict at offset 3 if it were taken for Set Device's reply. The reader refuses.
        {"ALateReplyIsNotTakenForTheNextCommands",
         Script([](ReaderScript& s) {
             s.replies = [](std::span<const std::uint8_t>, int index) {
                 return index == 0 ? std::vector<Bytes>{} : std::vector<Bytes>{VerdictReply('N')};
             };
             s.lateReply = {kFrameStart, kCommandVersion, 'Y', '1', '.', '0', kFrameEnd};
         }),
         kVersionReadFailed, 4, "",
         {Status("Send data success"), Status("Set format failed!"), ErrorUpperBox("Set format failed!")}, 1, "refused\n"},
    };
}

}  // namespace ovrin::faults
