// SPDX-License-Identifier: MIT
// Output and input report lengths of 0, 1, 11, 12 and 65535 on both backends: the simulated
// reader with out-len and in-len, the hidapi backend with a descriptor that gives the length.
// What the user sees, what ovrin-config exits with, and what went out.
#include <gtest/gtest.h>

#include "Faces.h"
#include "FaultyReader.h"
#include "reader/SimulatedReader.h"

namespace ovrin::faults {
namespace {

using test::ErrorUpperBox;
using test::InfoBox;
using test::Pause;
using test::Shown;
using test::Status;
using Texts = std::vector<Shown>;

enum class Backend { Simulated, Hidapi };
enum class Kind { Output, Input };

const Shown kFound = Status("Detect device OK,ver100");
const Shown kFrameRefused = Status("The reader's output report is too short for the command frame: nothing was sent!");

// Refused means that nothing was written; NoReply means that the report went out but no usable
// answer came in time.
enum class Ends { Ok, Refused, NoReply };

// Find Device runs Get Version itself, so that command's texts are included. Only a query that
// went out shows "Set Command OK!", and a timeout here brings no box, unlike in SetTexts.
Texts FindTexts(Ends end, const std::string& version)
{
    switch (end) {
    case Ends::Ok: return {kFound, Pause(), Status("Set Command OK!"), Status(version), InfoBox(version)};
    case Ends::Refused: return {kFound, Pause(), kFrameRefused};
    case Ends::NoReply: return {kFound, Pause(), Status("Set Command OK!"), Status("Receive data timeout!")};
    }
    return {};
}

// These follow FindTexts on the same link, so the search and its pause do not appear again.
Texts SetTexts(Ends end)
{
    switch (end) {
    case Ends::Ok: return {Status("Send data success"), Status("Set format OK!"), InfoBox("Set format OK!")};
    case Ends::Refused: return {kFrameRefused};
    case Ends::NoReply:
        return {Status("Send data success"), Status("Receive data timeout"), ErrorUpperBox("Receive data timeout")};
    }
    return {};
}

// Both failures give 4, whether or not anything was written.
int ExitOf(Ends end) { return end == Ends::Ok ? 0 : 4; }

// The length counts the report ID byte. One row serves both backends, so they must agree on what
// is shown and what is written.
struct LengthCase {
    const char* name;
    Kind kind;
    std::size_t length;
    Ends find;
    Ends set;
    std::vector<std::size_t> written;  // the length of each report that went out
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::Simulated ? "Simulated" : "Hidapi"); }

// The version query takes 4 bytes and the format frame 12, hence the change between output lengths
// 11 and 12. Reports go out at full length, so at 12 both commands write 12 bytes. An input report
// of 11 has 10 data bytes, just enough for the fake reader's version answer.
const LengthCase kCases[] = {
    {"Output0", Kind::Output, 0, Ends::Refused, Ends::Refused, {}},
    {"Output1", Kind::Output, 1, Ends::Refused, Ends::Refused, {}},
    {"Output11", Kind::Output, 11, Ends::Ok, Ends::Refused, {11}},  // the version query fits, the frame not
    {"Output12", Kind::Output, 12, Ends::Ok, Ends::Ok, {12, 12}},
    {"Output65535", Kind::Output, 65535, Ends::Ok, Ends::Ok, {65535, 65535}},
    {"Input0", Kind::Input, 0, Ends::NoReply, Ends::NoReply, {65, 65}},
    {"Input1", Kind::Input, 1, Ends::NoReply, Ends::NoReply, {65, 65}},
    {"Input11", Kind::Input, 11, Ends::Ok, Ends::Ok, {65, 65}},
    {"Input12", Kind::Input, 12, Ends::Ok, Ends::Ok, {65, 65}},
    {"Input65535", Kind::Input, 65535, Ends::NoReply, Ends::NoReply, {65, 65}},  // longer than the reply buffer
};

// Builds the backend for one case, and counts what it wrote.
class Rig {
public:
    // Fills only what its backend needs: m_faults for the simulated reader, m_reader for hidapi.
    Rig(Backend backend, const LengthCase& c) : m_backend(backend)
    {
        // The direction not under test gets 65, which is the ID byte and 64 data bytes.
        const std::size_t input = c.kind == Kind::Input ? c.length : 65;
        const std::size_t output = c.kind == Kind::Output ? c.length : 65;
        if (backend == Backend::Simulated) {
            m_faults.inputLength = input;
            m_faults.outputLength = output;
            return;
        }
        ReaderScript script;
        script.descriptor = DescriptorWithLengths(input, output);
        // The reader answers with whole reports of its own input length.
        script.replies = [input](std::span<const std::uint8_t> written, int) {
            // Length 0 means there is no input report to answer with, and taking 1 from it would
            // wrap round. Length 1 gives one reply with no data.
            return input == 0 ? std::vector<Bytes>{} : HealthyReplies(written, input - 1);
        };
        m_reader = std::make_unique<FaultyReader>(script);
    }

    std::unique_ptr<HidTransport> Transport()
    {
        if (m_backend == Backend::Hidapi) return m_reader->Transport();
        auto simulated = std::make_unique<SimulatedTransport>(m_faults);
        // A plain pointer, as the caller owns the transport: on this backend Written may be called
        // only after Transport and while its result lives.
        m_simulated = simulated.get();
        return simulated;
    }

    std::string Version() const
    {
        return m_backend == Backend::Simulated ? std::string(kSimulatedVersionText) : std::string(kFakeVersion);
    }

    std::vector<std::size_t> Written() const
    {
        if (m_backend == Backend::Simulated) {
            // The simulated reader gives only a count, so the lengths are filled in from the one
            // configured: two writes at 12 read as 12, 12. Here the comparison tests the number of
            // writes, not their sizes.
            return std::vector<std::size_t>(static_cast<std::size_t>(m_simulated->WriteCount()), m_faults.outputLength);
        }
        std::vector<std::size_t> lengths;
        for (const Bytes& report : m_reader->Fake().Writes()) lengths.push_back(report.size());
        return lengths;
    }

private:
    Backend m_backend;
    SimulatedFaults m_faults;
    SimulatedTransport* m_simulated = nullptr;
    std::unique_ptr<FaultyReader> m_reader;
};

class ReportLength : public ::testing::TestWithParam<std::tuple<LengthCase, Backend>> {
protected:
    std::pair<Ends, Ends> Expected() const
    {
        const auto& c = std::get<0>(GetParam());
        return {c.find, c.set};
    }
};

TEST_P(ReportLength, IsRefusedOrServedWithoutWritingPastAnyBuffer)
{
    const auto& [c, backend] = GetParam();
    const auto [find, set] = Expected();
    // Declared before the transport, so that it is destroyed after it.
    Rig rig(backend, c);
    const auto transport = rig.Transport();
    Texts expected = FindTexts(find, rig.Version());
    const Texts setTexts = SetTexts(set);
    expected.insert(expected.end(), setTexts.begin(), setTexts.end());
    EXPECT_EQ(RunLink(*transport, true), expected);
    EXPECT_EQ(rig.Written(), c.written);
}

TEST_P(ReportLength, OvrinConfigExitsWithTheStatusOfWhatItShowed)
{
    const auto& [c, backend] = GetParam();
    const auto [find, set] = Expected();
    // Output11 tells the two commands apart: version exits with 0, default with 4. Each run gets a
    // fresh rig.
    for (const bool sendFormat : {false, true}) {
        // On the simulated backend this rig only supplies the version text; no transport is made
        // from it.
        Rig rig(backend, c);
        std::vector<std::string> args = {sendFormat ? "default" : "version"};
        if (backend == Backend::Simulated) {
            const std::string kind = c.kind == Kind::Output ? "out-len=" : "in-len=";
            // The option goes before the command, as in "--simulate=out-len=11 version", so
            // args.front() names the length when the exit status is wrong.
            args.insert(args.begin(), "--simulate=" + kind + std::to_string(c.length));
        }
        // The simulated reader comes through --simulate; the factory is for the hidapi backend.
        const CliRun run = backend == Backend::Simulated
                               ? RunConfigSimulated(args)
                               : RunConfig(args, [&] { return rig.Transport(); });
        // Set Device's outcome decides once Find Device has found the reader.
        EXPECT_EQ(run.exitStatus, sendFormat ? ExitOf(set) : ExitOf(find)) << args.front();
        // The output is compared only for a version command that succeeds; for the rest the exit
        // status is the whole check.
        if (!sendFormat && find == Ends::Ok) {
            EXPECT_EQ(run.out, rig.Version() + "\n");
        }
    }
}

// Ten rows on two backends make twenty runs of each test.
INSTANTIATE_TEST_SUITE_P(Lengths, ReportLength,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Backend::Simulated, Backend::Hidapi)),
                         [](const auto& info) {
                             // Parameter names must be unique within the suite, so the backend is
                             // appended to the row's name, as in "Output11Hidapi".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Backend::Simulated ? "Simulated" : "Hidapi");
                         });

}  // namespace
}  // namespace ovrin::faults
