// SPDX-License-Identifier: MIT
// ovrin-config as a user runs it: the built program, its exit status and both of its streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlatformTexts.h"
#include "RunProgram.h"

namespace ovrin {
namespace {

using testing::ProgramRun;
using Lines = std::vector<std::string>;

// The path comes from a macro set when the tests are built, so the tests start the program as a
// separate process and link none of its command-line code here.
const std::string kProgram = OVRIN_CONFIG_PATH;
const std::string kDescriptors = std::string(OVRIN_TEST_DATA_DIR) + "/hid-descriptors";

// Locale variables are cleared so that only --lang, or the test's own, decide the language.
ProgramRun RunConfig(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
               const std::string& input = {})
{
    // Nothing is added to the arguments, so a run without --simulate in its list really runs
    // without it. The two defaulted parameters mean no extra environment and empty standard input.
    return testing::RunProgram(kProgram, args, env, input);
}

// std::getline drops the line ends and yields nothing after a final one, so "a\nb\n" and "a\nb"
// both give two lines and empty text gives none. Blank lines in the middle are kept, so a stray
// one makes a comparison fail.
Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each byte carries its own leading space, so the result can be appended straight to a hex string.
// The trace tests use it to pad the expected bytes to the full report: 4 bytes and Zeros(61) make
// 65.
std::string Zeros(std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += " 00";
    return out;
}

// ---- Every command and fault, in both languages ----

struct OutcomeCase {
    // It becomes part of the GoogleTest test name, so it has to be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // The text after "--simulate="; when it is empty the test passes a bare --simulate, which is a
    // reader without faults.
    std::string faults;
    std::vector<std::string> command;
    int exitStatus;
    // The whole of standard output, final newline included. It is the same in both languages,
    // since only the texts on standard error are translated.
    std::string out;
    Lines english;
    Lines chinese;
};

// These lists are built at program start in the order they are defined here. The later ones copy
// the earlier ones, so a list has to stay above those that use it.
const Lines kFoundEn = {"Detect device OK,ver100"};
const Lines kFoundZh = {"设备已连接,ver100"};

// Copies the parts one after another in the order given, so that a row can name the texts of the
// version exchange once and add what follows them.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What a successful version query prints. The set and default rows begin with it too, because
// those commands query the version before they send their frame.
const Lines kVersionEn = Join({kFoundEn, {"Set Command OK!", "SIM-V1.2", "Information: SIM-V1.2"}});
const Lines kVersionZh = Join({kFoundZh, {"发送命令数据成功", "SIM-V1.2", "信息: SIM-V1.2"}});
// A version query whose write fails still ends with the receive timeout text, so two lines are
// expected after the search line.
const Lines kWriteTimeoutVersionEn = Join({kFoundEn, {"Error: Send data timeout!", "Receive data timeout!"}});
const Lines kWriteTimeoutVersionZh = Join({kFoundZh, {"错误: 发送数据超时", "接收数据超时"}});

// Exit status 0 means a version was read or the format accepted, 1 that the format was refused or
// no verdict came, 3 that no reader was found and 4 that the exchange failed. Rows with 3 or 4
// expect empty standard output. A failed version query doesn't stop default: in DefaultReadTimeout
// the frame is still sent after the first timeout. The version step says "Receive data timeout!"
// and the frame step the same without the mark, so the punctuation matters.
const std::vector<OutcomeCase> kOutcomes = {
    {"VersionRead", "", {"version"}, 0, "SIM-V1.2\n", kVersionEn, kVersionZh},
    {"DefaultAccepted", "", {"default"}, 0, "accepted\n",
     Join({kVersionEn, {"Send data success", "Set format OK!", "Information: Set format OK!"}}),
     Join({kVersionZh, {"发送数据成功", "设置命令成功", "信息: 设置命令成功"}})},
    {"SetAccepted", "", {"set", "--ss1", "", "--tracks", "13", "--cr", "2"}, 0, "accepted\n",
     Join({kVersionEn, {"Send data success", "Set format OK!", "Information: Set format OK!"}}),
     Join({kVersionZh, {"发送数据成功", "设置命令成功", "信息: 设置命令成功"}})},
    {"SetRefused", "refuse", {"set", "--tracks", "1"}, 1, "refused\n",
     Join({kVersionEn, {"Send data success", "Set format failed!", "ERROR: Set format failed!"}}),
     Join({kVersionZh, {"发送数据成功", "设置命令失败", "错误: 设置命令失败"}})},
    {"DefaultWithoutVerdict", "no-verdict", {"default"}, 1, "none\n", Join({kVersionEn, {"Send data success"}}),
     Join({kVersionZh, {"发送数据成功"}})},
    {"VersionWithoutReader", "absent", {"version"}, 3, "", {"Device disconnected!", "No device connected!"},
     {"设备未连接!", "设备尚未连接!"}},
    {"DefaultWithoutReader", "absent", {"default"}, 3, "", {"Device disconnected!", "No device connected!"},
     {"设备未连接!", "设备尚未连接!"}},
    {"VersionWriteTimeout", "write-timeout", {"version"}, 4, "", kWriteTimeoutVersionEn, kWriteTimeoutVersionZh},
    {"DefaultWriteTimeout", "write-timeout", {"default"}, 4, "",
     Join({kWriteTimeoutVersionEn, {"Send data timeout!", "Receive data timeout", "ERROR: Receive data timeout"}}),
     Join({kWriteTimeoutVersionZh, {"发送数据超时", "接收数据超时", "错误: 接收数据超时"}})},
    {"VersionReadTimeout", "read-timeout", {"version"}, 4, "",
     Join({kFoundEn, {"Set Command OK!", "Receive data timeout!"}}), Join({kFoundZh, {"发送命令数据成功", "接收数据超时"}})},
    {"DefaultReadTimeout", "read-timeout", {"default"}, 4, "",
     Join({kFoundEn,
           {"Set Command OK!", "Receive data timeout!", "Send data success", "Receive data timeout",
            "ERROR: Receive data timeout"}}),
     Join({kFoundZh, {"发送命令数据成功", "接收数据超时", "发送数据成功", "接收数据超时", "错误: 接收数据超时"}})},
    // A reader that vanished is reported as the timeouts are, never as a success.
    {"VersionUnplugged", "unplug", {"version"}, 4, "", kWriteTimeoutVersionEn, kWriteTimeoutVersionZh},
    {"DefaultUnplugged", "unplug", {"default"}, 4, "",
     Join({kWriteTimeoutVersionEn, {"Send data timeout!", "Receive data timeout", "ERROR: Receive data timeout"}}),
     Join({kWriteTimeoutVersionZh, {"发送数据超时", "接收数据超时", "错误: 接收数据超时"}})},
    {"VersionTextOfItsOwn", "version=中文V2", {"version"}, 0, "中文V2\n",
     Join({kFoundEn, {"Set Command OK!", "中文V2", "Information: 中文V2"}}),
     Join({kFoundZh, {"发送命令数据成功", "中文V2", "信息: 中文V2"}})},
};

// A log names the case, not its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// The parameter pairs a table row with a flag that is true for Chinese, so each row runs once in
// each language.
class CliOutcome : public ::testing::TestWithParam<std::tuple<OutcomeCase, bool>> {};

TEST_P(CliOutcome, ExitStatusAndTexts)
{
    // The structured binding names the two halves of the tuple: the row, and whether this run is
    // the Chinese one.
    const auto& [c, chinese] = GetParam();
    // The global options go first and the row's command after them. SetRefused in English becomes
    // --simulate=refuse --lang en set --tracks 1.
    std::vector<std::string> args = {"--simulate" + (c.faults.empty() ? "" : "=" + c.faults), "--lang",
                                     chinese ? "zh" : "en"};
    args.insert(args.end(), c.command.begin(), c.command.end());
    const ProgramRun run = RunConfig(args);
    // Standard error is attached to the message because the status alone doesn't tell which step
    // went wrong.
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_EQ(run.out, c.out);
    // The whole list is compared, so an additional, missing or reordered line fails as well as a
    // changed text.
    EXPECT_EQ(SplitLines(run.err), chinese ? c.chinese : c.english);
}

// Combine crosses the rows with Bool(), which yields false and then true. A row added to kOutcomes
// is therefore tested in both languages without further code.
INSTANTIATE_TEST_SUITE_P(Faults, CliOutcome, ::testing::Combine(::testing::ValuesIn(kOutcomes), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of a row apart, for example
                             // VersionRead_en and VersionRead_zh; GoogleTest rejects duplicate
                             // names.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_zh" : "_en");
                         });

// A reader that may not be opened ends like a missing one, with status 3 and the two search texts,
// and then adds a single error line that names the device and the remedy.
TEST(Cli, AccessDeniedIsSaidOnceAfterTheSearchTexts)
{
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const ProgramRun run = RunConfig({"--simulate=denied", "--lang", language, "default"});
        EXPECT_EQ(run.exitStatus, 3);
        EXPECT_EQ(run.out, "");
        const Lines lines = SplitLines(run.err);
        // This has to be an ASSERT, because the checks below index the lines. It leaves the whole
        // test, so a failure in English also skips the Chinese pass.
        ASSERT_EQ(lines.size(), 3U) << run.err;
        EXPECT_EQ(lines[0], std::string(language) == "en" ? "Device disconnected!" : "设备未连接!");
        EXPECT_EQ(lines[1], std::string(language) == "en" ? "No device connected!" : "设备尚未连接!");
        // Only the start of the line is fixed here. The rest depends on the platform and is
        // checked by the device path and a marker.
        EXPECT_TRUE(lines[2].starts_with(std::string(language) == "en" ? "Error: " : "错误: ")) << lines[2];
        EXPECT_NE(lines[2].find("sim:0"), std::string::npos);
        // The marker comes from the shared platform texts rather than being spelled out here, so
        // the remedy can differ between platforms.
        EXPECT_NE(lines[2].find(kAccessRemedyMarkers.back()), std::string::npos);
    }
}

// The frame has 12 bytes and the simulated output report holds 8. The command has to fail with
// status 4 and not send a shortened frame.
TEST(Cli, AnOutputReportTooShortForTheFrameSendsNothing)
{
    const ProgramRun run = RunConfig({"--simulate=out-len=8", "--lang", "en", "--trace", "default"});
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.out, "");
    // The prefix is that of the format frame, whose third byte is 30. The version query starts
    // with 00 02 05, so a trace line for it would not fail this check.
    for (const std::string& line : SplitLines(run.err)) EXPECT_FALSE(line.starts_with("> 00 02 30")) << line;
}

// ---- Trace ----

TEST(Cli, TraceShowsEveryWholeReportAsItGoes)
{
    const ProgramRun run = RunConfig({"--simulate", "--lang", "en", "--trace", "default"});
    EXPECT_EQ(run.exitStatus, 0);
    // Trace lines and user texts share standard error, so this list also fixes their order: a
    // write is traced before its success text and a read before the text drawn from it. Every
    // traced report is 65 bytes long, for example 12 written out and 53 zeros. The bytes 53 49 4D
    // 2D 56 31 2E 32 in the first answer are the ASCII of SIM-V1.2.
    const Lines expected = {
        "Detect device OK,ver100",
        "> 00 02 05 03" + Zeros(61),
        "Set Command OK!",
        "< 00 02 05 53 49 4D 2D 56 31 2E 32 03" + Zeros(53),
        "SIM-V1.2",
        "Information: SIM-V1.2",
        "> 00 02 30 25 3F 3B 3F 2B 3F 37 38 03" + Zeros(53),
        "Send data success",
        "< 00 02 30 59 03" + Zeros(60),
        "Set format OK!",
        "Information: Set format OK!",
    };
    EXPECT_EQ(SplitLines(run.err), expected);
}

// The failed write still appears in the trace, once, and since the query never went out no read
// may follow it.
TEST(Cli, TraceShowsTheWriteThatTimedOutAndNoRead)
{
    const ProgramRun run = RunConfig({"--simulate=write-timeout", "--lang", "en", "--trace", "version"});
    EXPECT_EQ(run.exitStatus, 4);
    const Lines lines = SplitLines(run.err);
    // The lines are counted by their direction mark, ">" for a write and "<" for a read, so the
    // user texts between them don't matter.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("> "); }), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("< "); }), 0);
}

// ---- JSON ----

nlohmann::json JsonOf(const ProgramRun& run)
{
    const Lines lines = SplitLines(run.out);
    // JSON mode has to print one line in all, so a script can read the output as one value. This
    // is an EXPECT because GoogleTest's ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(lines.size(), 1U) << run.out;
    // The last argument turns exceptions off: text that isn't JSON gives a discarded value, so the
    // caller's comparison fails instead of an exception ending the test.
    return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(CliJson, ListVersionAndSendResults)
{
    auto list = JsonOf(RunConfig({"--simulate", "--json", "list"}));
    // Checked first because the indexing below, on a non-const json object, would insert a missing
    // key as null.
    ASSERT_TRUE(list.contains("readers")) << list;
    ASSERT_EQ(list["readers"].size(), 1U);
    EXPECT_EQ(list["readers"][0]["path"], "sim:0");
    // The identifiers are JSON numbers, not hex strings as in the plain listing: 0x5131 is written
    // as 20785.
    EXPECT_EQ(list["readers"][0]["vendor_id"], 0x5131);
    EXPECT_EQ(list["readers"][0]["product_id"], 0x2007);
    EXPECT_EQ(list["readers"][0]["version"], 0x0100);

    EXPECT_EQ(JsonOf(RunConfig({"--simulate", "--json", "version"})), (nlohmann::json{{"version", "SIM-V1.2"}}));

    // The frame is reported as its 12 bytes alone, without the zeros that fill up the report when
    // it is sent.
    const std::string factory = "00 02 30 25 3F 3B 3F 2B 3F 37 38 03";
    EXPECT_EQ(JsonOf(RunConfig({"--simulate", "--json", "default"})),
              (nlohmann::json{{"verdict", "accepted"}, {"frame", factory}}));
    // A refusal is still a result, so it has the same shape as an acceptance, with verdict and
    // frame and no error object.
    EXPECT_EQ(JsonOf(RunConfig({"--simulate=refuse", "--json", "default"})),
              (nlohmann::json{{"verdict", "refused"}, {"frame", factory}}));
    // An empty --es3 turns the ninth byte from 3F into FF. The frame is given although no verdict
    // came back.
    EXPECT_EQ(JsonOf(RunConfig({"--simulate=no-verdict", "--json", "set", "--es3", ""})),
              (nlohmann::json{{"verdict", "none"}, {"frame", "00 02 30 25 3F 3B 3F 2B FF 37 38 03"}}));
    // The frame command runs without --simulate and gives no verdict, because it builds the bytes
    // and sends nothing. Track 2 alone changes the tenth byte from 37 to 32.
    EXPECT_EQ(JsonOf(RunConfig({"--json", "frame", "--tracks", "2"})),
              (nlohmann::json{{"frame", "00 02 30 25 3F 3B 3F 2B 3F 32 38 03"}}));
}

TEST(CliJson, DescriptorLengths)
{
    // The interface described by this file uses numbered reports, so it covers the true case of
    // that flag; the simulated reader below covers false.
    EXPECT_EQ(JsonOf(RunConfig({"--json", "descriptor", kDescriptors + "/17CC_1130_0000_FF01.hex"})),
              (nlohmann::json{{"input_len", 53}, {"output_len", 95}, {"feature_len", 33}, {"numbered", true}}));
    // Without a file argument the command describes the reader itself.
    EXPECT_EQ(JsonOf(RunConfig({"--simulate", "--json", "descriptor"})),
              (nlohmann::json{{"input_len", 65}, {"output_len", 65}, {"feature_len", 0}, {"numbered", false}}));
}

// In JSON mode a failure goes to standard output as an object with exactly the keys error and
// detail, whether the command line, the file, the search or the exchange failed. The exit status
// stays the one of plain mode.
TEST(CliJson, EveryFailureIsAnErrorObject)
{
    struct Failure {
        std::vector<std::string> args;
        int exitStatus;
        std::string error;  // empty: any text
    };
    // Where the error text is fixed, the row also sets --lang, because JSON errors are translated
    // as well. With unplug, default reports the timeout of its last step, the text without the
    // exclamation mark.
    const std::vector<Failure> failures = {
        {{"--simulate=absent", "--lang", "en", "--json", "version"}, 3, "No device connected!"},
        {{"--simulate=absent", "--lang", "zh", "--json", "default"}, 3, "设备尚未连接!"},
        {{"--simulate=read-timeout", "--lang", "en", "--json", "version"}, 4, "Receive data timeout!"},
        {{"--simulate=unplug", "--lang", "en", "--json", "default"}, 4, "Receive data timeout"},
        {{"--simulate=denied", "--json", "version"}, 3, ""},
        {{"--json", "descriptor", "/nonexistent/descriptor.hex"}, 2, ""},
        {{"--json", "set", "--tracks", "4"}, 2, ""},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.args.back());
        const ProgramRun run = RunConfig(f.args);
        EXPECT_EQ(run.exitStatus, f.exitStatus) << run.err;
        const auto json = JsonOf(run);
        // The size check rules out further keys. It is an ASSERT because reading a missing key
        // from a const json object is undefined.
        ASSERT_TRUE(json.is_object() && json.size() == 2 && json.contains("error") && json.contains("detail"))
            << run.out;
        EXPECT_TRUE(json["error"].is_string());
        // The detail key is there even when there is nothing to add; it is then null.
        EXPECT_TRUE(json["detail"].is_string() || json["detail"].is_null()) << run.out;
        if (!f.error.empty()) {
            EXPECT_EQ(json["error"], f.error);
        }
    }
}

// ---- The frame, without a device ----

struct FrameCase {
    const char* name;
    std::vector<std::string> options;
    // Without a line end; the test appends the newline that the program prints.
    std::string frame;
};

// Bytes 4 to 9 are the sentinels in the order ss1, es1, ss2, es2, ss3, es3, with FF for an empty
// one. Byte 10 is an ASCII digit that adds 1, 2 and 4 for tracks 1, 2 and 3: tracks 1 and 3 give
// 5, sent as 35. Byte 11 counts the other way, 4 for track 1 and 1 for track 3, so tracks 1 and 2
// give 6, sent as 36; none is 30 and packet, the default, 38.
const std::vector<FrameCase> kFrames = {
    {"Factory", {}, "00 02 30 25 3F 3B 3F 2B 3F 37 38 03"},
    {"NoSentinels", {"--ss1", "", "--es1", "", "--ss2", "", "--es2", "", "--ss3", "", "--es3", ""},
     "00 02 30 FF FF FF FF FF FF 37 38 03"},
    {"SentinelsTrackByTrack", {"--ss1", "a", "--es1", "b", "--ss2", "c", "--es2", "d", "--ss3", "e", "--es3", "f"},
     "00 02 30 61 62 63 64 65 66 37 38 03"},
    {"Track2Only", {"--tracks", "2"}, "00 02 30 25 3F 3B 3F 2B 3F 32 38 03"},
    {"Tracks1And3", {"--tracks", "13"}, "00 02 30 25 3F 3B 3F 2B 3F 35 38 03"},
    {"CrAfterTrack1", {"--cr", "1"}, "00 02 30 25 3F 3B 3F 2B 3F 37 34 03"},
    {"CrAfterTrack3", {"--cr", "3"}, "00 02 30 25 3F 3B 3F 2B 3F 37 31 03"},
    {"CrAfterTracks1And2", {"--cr", "12"}, "00 02 30 25 3F 3B 3F 2B 3F 37 36 03"},
    {"NoCr", {"--cr", "none"}, "00 02 30 25 3F 3B 3F 2B 3F 37 30 03"},
    {"CrAfterPacket", {"--cr", "packet"}, "00 02 30 25 3F 3B 3F 2B 3F 37 38 03"},
    // Any character code page 936 holds in one byte, ASCII and beyond.
    {"PunctuationSentinels", {"--ss1", "!", "--es3", "~"}, "00 02 30 21 3F 3B 3F 2B 7E 37 38 03"},
};

// A log names the case, not its bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class CliFrame : public ::testing::TestWithParam<FrameCase> {};

// Neither --simulate nor a device is passed, so the command has to work with no reader at all.
TEST_P(CliFrame, PrintsTheTwelveBytes)
{
    std::vector<std::string> args = {"frame"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramRun run = RunConfig(args);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().frame + "\n");
    // Silence on standard error shows that the device search, which prints its result there,
    // wasn't run.
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFrame, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Descriptors ----

class CliDescriptor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name make the directory unique, so tests that run at the
        // same time in separate processes don't overwrite each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("ovrin-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    // Runs after a failed ASSERT too, so the files don't outlive the test.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Writes the bytes unchanged and returns the full path for the command line. The stream is a
    // temporary that closes at the end of its statement, so the contents are on disk before the
    // program starts. Writing the same name again replaces the file.
    std::string File(const std::string& name, const std::string& bytes)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path m_dir;
};

// A file that can't be opened gives an empty string and no error, so a caller that depends on the
// contents has to check for that.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CliDescriptor, HexTextRawBytesAndStandardInputGiveOneLine)
{
    const std::string hex = ReadFile(kDescriptors + "/1532_00A3_0002_0001.hex");
    // Stops here if the test data wasn't found, rather than failing later with an unrelated
    // message about an empty descriptor.
    ASSERT_FALSE(hex.empty());
    std::string raw;
    std::istringstream words(hex);
    // Turns each word between blanks into one byte, so "A1" becomes 0xA1. std::stoi throws on a
    // word that doesn't start with a hex digit, so this data file must hold bytes only and no
    // comment lines.
    for (std::string word; words >> word;) raw += static_cast<char>(std::stoi(word, nullptr, 16));

    const std::string expected = "input_len=9 output_len=0 feature_len=91 numbered=no\n";
    // The same descriptor is given as hex text and as raw bytes with no option to say which; the
    // program has to tell the two apart by the contents.
    for (const auto& args : std::vector<std::vector<std::string>>{{"descriptor", File("d.hex", hex)},
                                                                  {"descriptor", File("d.bin", raw)}}) {
        const ProgramRun run = RunConfig(args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
    // The argument "-" stands for standard input, here with the raw bytes.
    const ProgramRun piped = RunConfig({"descriptor", "-"}, {}, raw);
    EXPECT_EQ(piped.exitStatus, 0) << piped.err;
    EXPECT_EQ(piped.out, expected);
}

TEST_F(CliDescriptor, AMalformedDescriptorNamesItsOffset)
{
    // 05 01 is a complete item at offsets 0 and 1. B4 at offset 2 is a HID Pop with no Push before
    // it, so that is the offset to be named.
    const ProgramRun popped = RunConfig({"descriptor", File("pop.hex", "05 01 B4\n")});
    EXPECT_EQ(popped.exitStatus, 2);
    EXPECT_EQ(popped.out, "");
    EXPECT_NE(popped.err.find("offset 2"), std::string::npos) << popped.err;
    EXPECT_EQ(SplitLines(popped.err).size(), 1U);

    // The item 06 at offset 2 announces two data bytes and only one follows. The offset is that of
    // the item, not of the end of input. The length 4 is given because the last byte is zero,
    // which would otherwise end the string early.
    const ProgramRun cut = RunConfig({"descriptor", "-"}, {}, std::string("\x05\x01\x06\x00", 4));
    EXPECT_EQ(cut.exitStatus, 2);
    EXPECT_NE(cut.err.find("offset 2"), std::string::npos) << cut.err;

    // Hex text is reported by character, counted from 1: "05 01 " takes six, so the first z is
    // character 7.
    const ProgramRun notHex = RunConfig({"descriptor", File("bad.hex", "05 01 zz\n")});
    EXPECT_EQ(notHex.exitStatus, 2);
    EXPECT_NE(notHex.err.find("character 7"), std::string::npos) << notHex.err;
}

TEST_F(CliDescriptor, AnEditorsHexTextIsReadAndAnEmptyFileIsRefused)
{
    // What a text editor may leave in the file: a UTF-8 byte order mark, comment lines that start
    // with # and characters beyond ASCII within them. None of it may change the result, which is
    // that of the plain file.
    const std::string hex = "\xEF\xBB\xBF# 读卡器 — the reader's configuration interface\n" +
                            ReadFile(kDescriptors + "/1532_00A3_0002_0001.hex") + "# end\n";
    const ProgramRun run = RunConfig({"descriptor", File("bom.hex", hex)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "input_len=9 output_len=0 feature_len=91 numbered=no\n");

    // A file of no bytes and one with only blanks and a comment are both refused as empty, not
    // taken for a valid descriptor with all lengths zero.
    for (const std::string& empty : {std::string(), std::string(" \n# nothing here\n")}) {
        const ProgramRun refused = RunConfig({"descriptor", File("empty.hex", empty)});
        EXPECT_EQ(refused.exitStatus, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("empty"), std::string::npos) << refused.err;
    }
    // Empty standard input is refused in the same way, and in JSON mode the refusal goes to
    // standard output.
    const ProgramRun piped = RunConfig({"--json", "descriptor", "-"}, {}, "");
    EXPECT_EQ(piped.exitStatus, 2);
    EXPECT_TRUE(JsonOf(piped).contains("error"));
}

// An unreadable file gives status 2, as a wrong option does, and not one of the statuses kept for
// the reader.
TEST_F(CliDescriptor, AFileThatCannotBeReadIsABadCommandLine)
{
    const ProgramRun run = RunConfig({"descriptor", (m_dir / "missing.hex").string()});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("missing.hex"), std::string::npos) << run.err;
}

TEST(CliDescriptorOfReader, WithoutAReaderThereIsNone)
{
    const ProgramRun absent = RunConfig({"--simulate=absent", "--lang", "en", "descriptor"});
    EXPECT_EQ(absent.exitStatus, 3);
    // A single line, unlike version and default, which print "Device disconnected!" before it.
    EXPECT_EQ(absent.err, "No device connected!\n");
    const ProgramRun denied = RunConfig({"--simulate=denied", "--lang", "en", "descriptor"});
    EXPECT_EQ(denied.exitStatus, 3);
    EXPECT_NE(denied.err.find("Permission denied opening the reader at sim:0"), std::string::npos);
    // Faults are joined by commas, and the lengths set there show up in the descriptor of the
    // simulated reader.
    EXPECT_EQ(RunConfig({"--simulate=in-len=8,out-len=12", "descriptor"}).out,
              "input_len=8 output_len=12 feature_len=0 numbered=no\n");
    // The configuration interface's, not the keyboard's listed before it.
    EXPECT_EQ(RunConfig({"--simulate=composite", "descriptor"}).out,
              "input_len=65 output_len=65 feature_len=0 numbered=no\n");
}

// ---- Listing and choosing the device ----

TEST(Cli, ListAndDevicePath)
{
    // The word "selected" marks the interface that the other commands would use.
    EXPECT_EQ(RunConfig({"--simulate", "list"}).out,
              "sim:0 5131:2007 0100 interface=0 usage=ff00:0001 input_len=65 output_len=65 role=configuration "
              "selected product=\"Ovrin card reader (simulated)\"\n");
    // No reader: said on standard error, with the status the other commands give then.
    const ProgramRun none = RunConfig({"--simulate=absent", "--lang", "en", "list"});
    EXPECT_EQ(none.exitStatus, 3);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "No reader present (USB 5131:2007).\n");
    EXPECT_EQ(RunConfig({"--simulate=absent", "--lang", "zh", "list"}).err, "没有读卡器(USB 5131:2007)。\n");
    // An empty list is a valid answer, so this is an empty readers array and not an error object,
    // although the status is still 3.
    const ProgramRun noneJson = RunConfig({"--simulate=absent", "--json", "list"});
    EXPECT_EQ(noneJson.exitStatus, 3);
    EXPECT_EQ(JsonOf(noneJson), (nlohmann::json{{"readers", nlohmann::json::array()}})) << noneJson.out;
    // --device narrows the listing as well: the simulated reader exists, but under another path,
    // so nothing is listed.
    const ProgramRun elsewhereList = RunConfig({"--simulate", "--device", "/dev/hidraw9", "list"});
    EXPECT_EQ(elsewhereList.out, "");
    EXPECT_EQ(elsewhereList.exitStatus, 3);

    EXPECT_EQ(RunConfig({"--simulate", "--device", "sim:0", "version"}).exitStatus, 0);
    const ProgramRun elsewhere = RunConfig({"--simulate", "--device", "/dev/hidraw9", "--lang", "en", "version"});
    EXPECT_EQ(elsewhere.exitStatus, 3);
    // A path that matches no reader is reported like a missing reader, with the same two texts.
    EXPECT_EQ(SplitLines(elsewhere.err), (Lines{"Device disconnected!", "No device connected!"}));
}

// A composite reader has a keyboard interface listed first and the configuration interface second,
// so taking the first entry would be wrong. The role and the "selected" mark tell them apart.
TEST(Cli, ListShowsBothInterfacesOfACompositeReaderWithTheirRoles)
{
    const ProgramRun run = RunConfig({"--simulate=composite", "list"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out),
              (Lines{"sim:keyboard 5131:2007 0100 interface=0 usage=0001:0006 input_len=9 output_len=2 role=keyboard "
                     "product=\"Ovrin card reader (simulated)\"",
                     "sim:0 5131:2007 0100 interface=1 usage=ff00:0001 input_len=65 output_len=65 role=configuration "
                     "selected product=\"Ovrin card reader (simulated)\""}));

    // With both faults the keyboard keeps its role and the configuration interface becomes
    // "denied". Nothing is selected then, and the detail key holds text about the failure.
    const auto json = JsonOf(RunConfig({"--simulate=composite,denied", "--json", "list"}));
    ASSERT_EQ(json["readers"].size(), 2U) << json;
    const auto& keyboard = json["readers"][0];
    EXPECT_EQ(keyboard["interface"], 0);
    EXPECT_EQ(keyboard["usage_page"], 1);
    EXPECT_EQ(keyboard["usage"], 6);
    EXPECT_EQ(keyboard["input_len"], 9);
    EXPECT_EQ(keyboard["output_len"], 2);
    EXPECT_EQ(keyboard["role"], "keyboard");
    EXPECT_EQ(keyboard["selected"], false);
    EXPECT_EQ(keyboard["product"], "Ovrin card reader (simulated)");
    EXPECT_EQ(json["readers"][1]["role"], "denied");
    EXPECT_EQ(json["readers"][1]["selected"], false);
    EXPECT_TRUE(json["readers"][1]["detail"].is_string());

    // The version query goes to the configuration interface, never to the keyboard.
    const ProgramRun version = RunConfig({"--simulate=composite", "--trace", "version"});
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(version.out, "SIM-V1.2\n");
    // In the trace, lines with "#" are remarks on the search, so a skipped interface can be seen
    // without being mistaken for a report.
    EXPECT_NE(version.err.find("# passed over sim:keyboard: keyboard collection"), std::string::npos) << version.err;
}

// ---- doctor ----

struct DoctorCase {
    std::string faults;
    int exitStatus;
    std::string english;  // the verdict line, then the start of each problem line
    std::string chinese;
    // The problem identifiers as the JSON output gives them, in order. Their number is also the
    // number of lines expected after the verdict in the text output.
    std::vector<std::string> problems;
};

// A denied reader gives 4 here, while the other commands end with 3: doctor keeps 3 for a reader
// that is absent and 4 for one that is present but unusable, such as one whose output reports are
// too short.
const std::vector<DoctorCase> kDoctorCases = {
    {"", 0, "Verdict: the reader at sim:0 is usable.", "结论:sim:0 上的读卡器可以使用。", {}},
    {"composite", 0, "Verdict: the reader at sim:0 is usable.", "结论:sim:0 上的读卡器可以使用。", {}},
    {"absent", 3, "Verdict: no reader is present.", "结论:没有读卡器。", {"no-reader"}},
    {"denied", 4, "Verdict: a reader is present but cannot be used.", "结论:读卡器已连接,但无法使用。", {"rule-missing"}},
    {"composite,denied", 4, "Verdict: a reader is present but cannot be used.", "结论:读卡器已连接,但无法使用。",
     {"rule-missing"}},
    {"out-len=8", 4, "Verdict: a reader is present but cannot be used.", "结论:读卡器已连接,但无法使用。",
     {"reports-too-short"}},
};

TEST(CliDoctor, EachSimulatedFaultGetsItsVerdictAndRemedyInBothLanguages)
{
    for (const DoctorCase& c : kDoctorCases) {
        SCOPED_TRACE(c.faults);
        const std::string simulate = "--simulate" + (c.faults.empty() ? "" : "=" + c.faults);
        for (const bool chinese : {false, true}) {
            const ProgramRun run = RunConfig({simulate, "--lang", chinese ? "zh" : "en", "doctor"});
            EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
            const Lines lines = SplitLines(run.out);
            // The verdict is searched for as a whole line, since the facts about the nodes come
            // before it and vary with the fault.
            const auto verdict = std::find(lines.begin(), lines.end(), chinese ? c.chinese : c.english);
            ASSERT_NE(verdict, lines.end()) << run.out;
            // One line per problem after the verdict, each with its remedy.
            EXPECT_EQ(static_cast<std::size_t>(lines.end() - verdict - 1), c.problems.size()) << run.out;
            for (auto line = verdict + 1; line != lines.end(); ++line) {
                EXPECT_NE(line->find(chinese ? "解决:" : "Remedy:"), std::string::npos) << *line;
            }
        }
        // The JSON form is checked once for each fault, outside the language loop, because the
        // identifiers and the verdict word aren't translated.
        const auto json = JsonOf(RunConfig({simulate, "--json", "doctor"}));
        std::vector<std::string> problems;
        for (const auto& problem : json["problems"]) problems.push_back(problem["problem"]);
        EXPECT_EQ(problems, c.problems) << json;
        EXPECT_EQ(json["verdict"], c.exitStatus == 0 ? "usable" : c.exitStatus == 3 ? "absent" : "unusable");
    }
}

TEST(CliDoctor, NeverWritesAndTellsEachNodesFacts)
{
    const ProgramRun run = RunConfig({"--simulate=composite", "--trace", "--lang", "en", "doctor"});
    // With --trace on, a written report would show as a line with "> ", so finding none means
    // doctor sent nothing.
    EXPECT_EQ(run.err.find("> "), std::string::npos) << run.err;
    const Lines lines = SplitLines(run.out);
    // Each entry has to equal a whole line, indentation included. Their order isn't checked, nor
    // are the lines between them.
    for (const char* expected : {"sim:keyboard: interface 0", "  collection 0001:0006: keyboard, passed over",
                                 "  report lengths: input 9, output 2", "sim:0: interface 1",
                                 "  collection ff00:0001: configuration interface, the one the search takes",
                                 "  node: present, owner root:root, mode 0660", "  open for reading and writing: yes",
                                 "  access-control entry for user: yes", "  udev uaccess tag: yes",
                                 "udev rule for 5131:2007: /usr/lib/udev/rules.d/70-ovrin-reader.rules"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << run.out;
    }
    // The denied reader has a single node, with mode 0600 and no access-control entry for the
    // user, so it can't be opened and selected is null.
    const auto json = JsonOf(RunConfig({"--simulate=denied", "--json", "doctor"}));
    ASSERT_EQ(json["nodes"].size(), 1U) << json;
    EXPECT_EQ(json["nodes"][0]["mode"], "0600");
    EXPECT_EQ(json["nodes"][0]["can_open"], false);
    EXPECT_EQ(json["nodes"][0]["acl_user"], false);
    EXPECT_EQ(json["nodes"][0]["collections"][0]["role"], "denied");
    EXPECT_EQ(json["selected"], nullptr);
}

// A simulated report says it is one, first, and a package user is never sent to a file of the
// source tree alone.
TEST(CliDoctor, ASimulatedReportSaysSoAndNamesTheRemedyForAPackage)
{
    const ProgramRun run = RunConfig({"--simulate=denied", "--lang", "en", "doctor"});
    const Lines lines = SplitLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "Simulated: the reader, its nodes, the udev rules and the user; nothing below was read from this machine.");
    EXPECT_TRUE(SplitLines(RunConfig({"--simulate", "--lang", "zh", "doctor"}).out).front().starts_with("模拟:"));
    // The position found here is where the searches below begin, so a match earlier in the report
    // can't satisfy them.
    const std::size_t remedy = run.out.find("Remedy: install the rule: ");
    ASSERT_NE(remedy, std::string::npos) << run.out;
    const std::size_t reinstall = run.out.find("apt-get install --reinstall ovrin-setup", remedy);
    const std::size_t tree = run.out.find("in a source tree", remedy);
    EXPECT_NE(reinstall, std::string::npos) << run.out;
    // The package command has to come before the path of the rule file, so that a reader of the
    // report meets it first.
    EXPECT_LT(reinstall, run.out.find("packaging/70-ovrin-reader.rules", remedy));
    // This also covers a missing phrase: find then returns npos, the largest value, which is never
    // less than the other position.
    EXPECT_LT(tree, run.out.find("packaging/70-ovrin-reader.rules", remedy));
    EXPECT_EQ(JsonOf(RunConfig({"--simulate", "--json", "doctor"}))["simulated"], true);
}

TEST(Cli, GlobalOptionsMayFollowTheCommand)
{
    const ProgramRun run = RunConfig({"version", "--simulate", "--lang", "en"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "SIM-V1.2\n");
}

// ---- Language from the locale ----

struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool chinese;
};

// LC_ALL goes before LC_MESSAGES and that before LANG, and an empty variable counts as not set. In
// AllOverEverything the C locale of LC_ALL gives English against two Chinese settings. Any zh
// locale in the table selects Chinese, zh_TW included, and the others English.
const std::vector<LocaleCase> kLocales = {
    {"NoLocale", {}, false},
    {"LangChinese", {{"LANG", "zh_CN.UTF-8"}}, true},
    {"LangTaiwan", {{"LANG", "zh_TW.UTF-8"}}, true},
    {"LangGerman", {{"LANG", "de_DE.UTF-8"}}, false},
    {"MessagesOverLang", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, true},
    {"AllOverEverything", {{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, false},
    {"EmptyAllIsUnset", {{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, true},
};

// A log names the case, not its bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class CliLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CliLocale, PicksTheLanguage)
{
    // No --lang is passed, so the row's variables alone decide. The absent reader prints two fixed
    // texts that differ between the languages.
    const ProgramRun run = RunConfig({"--simulate=absent", "version"}, GetParam().env);
    EXPECT_EQ(SplitLines(run.err), GetParam().chinese ? (Lines{"设备未连接!", "设备尚未连接!"})
                                                      : (Lines{"Device disconnected!", "No device connected!"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliLocale, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

// The fault list after a space as after "=", unless the word is a command.
TEST(Cli, SimulateTakesItsFaultsEitherWayButLeavesACommandACommand)
{
    // "denied" isn't a command, so it is taken as the fault list and the run has to match the
    // joined form.
    const ProgramRun spaced = RunConfig({"--simulate", "denied", "--lang", "en", "version"});
    const ProgramRun joined = RunConfig({"--simulate=denied", "--lang", "en", "version"});
    EXPECT_EQ(spaced.exitStatus, 3);
    EXPECT_EQ(spaced.err, joined.err);
    // "default" is a command, so --simulate stays bare; the accepted format shows that the command
    // ran and no fault was set.
    const ProgramRun command = RunConfig({"--simulate", "default", "--lang", "en"});
    EXPECT_EQ(command.exitStatus, 0) << command.err;
    EXPECT_EQ(command.out, "accepted\n");
}

TEST(Cli, LangOptionOverridesTheLocale)
{
    // The locale asks for Chinese and the option for English, so English texts show that the
    // option wins.
    const ProgramRun run = RunConfig({"--simulate=absent", "--lang", "en", "version"}, {{"LANG", "zh_CN.UTF-8"}});
    EXPECT_EQ(SplitLines(run.err), (Lines{"Device disconnected!", "No device connected!"}));
}

// ---- Bad command lines ----

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string named;  // the problem the line names
};

// Sentinels must be one character that takes one byte in code page 936; "中" is one character but
// two bytes there, and "é" is not a byte of its own either. The format options belong to set and
// frame, so default refuses --ss1. A word after a bare --simulate that is neither a fault list nor
// a command gets a hint at the --simulate=FAULTS form.
const std::vector<BadCase> kBadCommandLines = {
    {"NoCommand", {}, "no command"},
    {"NoCommandAfterOptions", {"--simulate", "--trace"}, "no command"},
    {"UnknownCommand", {"bogus"}, "\"bogus\""},
    {"UnknownOption", {"frame", "--frobnicate"}, "--frobnicate"},
    {"UnknownLanguage", {"--lang", "fr", "frame"}, "--lang"},
    {"DeviceWithoutPath", {"list", "--device"}, "--device"},
    {"TwoCharacterSentinel", {"set", "--ss1", "ab"}, "--ss1"},
    {"TwoChineseCharacters", {"frame", "--es2", "中文"}, "--es2"},
    // One character, but not one byte: refused, never sent as its lead byte or as '?'.
    {"ChineseSentinelIsTwoBytes", {"frame", "--ss1", "中"}, "--ss1: \"中\" is not a single-byte character"},
    {"SentinelCodePage936Lacks", {"set", "--es1", "é"}, "--es1: \"é\""},
    {"SentinelOutsideCodePage936", {"frame", "--ss3", "😀"}, "--ss3"},
    {"SentinelNotUtf8", {"frame", "--ss2", "\xFF"}, "--ss2"},
    {"TrackOutOfRange", {"set", "--tracks", "4"}, "--tracks"},
    {"TrackTwice", {"set", "--tracks", "11"}, "--tracks"},
    {"NoTrack", {"frame", "--tracks", ""}, "--tracks"},
    {"CrOutOfRange", {"set", "--cr", "0"}, "--cr"},
    {"CrWord", {"set", "--cr", "always"}, "--cr"},
    {"UnknownFault", {"--simulate=bogus", "default"}, "bogus"},
    {"UnknownFaultAfterABareSimulate", {"--simulate", "bogus", "default"}, "--simulate=FAULTS"},
    {"UnknownCommandAfterABareSimulate", {"--simulate", "lst"}, "--simulate=FAULTS"},
    {"BadLength", {"--simulate=out-len=x", "default"}, "out-len"},
    {"FormatOnDefault", {"default", "--ss1", "x"}, "--ss1"},
    {"TwoFiles", {"descriptor", "a", "b"}, "b"},
    {"TwoCommands", {"frame", "list"}, "list"},
    {"LineBreakInAnArgument", {"frame", "--ss1", "a\nb"}, "--ss1"},
    {"LineBreakInAnUnknownCommand", {"bo\ngus"}, "unknown command"},
};

// A log names the case, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CliBadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(CliBadCommandLine, GetsOneLineNamingTheProblem)
{
    const ProgramRun run = RunConfig(GetParam().args);
    EXPECT_EQ(run.exitStatus, 2);
    // Standard output stays empty, so a script that captures it never gets the complaint as a
    // result.
    EXPECT_EQ(run.out, "");
    const Lines lines = SplitLines(run.err);
    // This also tests the rows with a line break in an argument: when the message quotes the
    // argument, the break must not split it into two lines. The ASSERT protects the indexing
    // below.
    ASSERT_EQ(lines.size(), 1U) << run.err;
    EXPECT_TRUE(lines[0].starts_with("ovrin-config: ")) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadCommandLine, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, HelpAndVersion)
{
    // Help that was asked for goes to standard output with status 0, unlike the same program's
    // complaint about a missing command.
    const ProgramRun help = RunConfig({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.err, "");
    for (const char* word : {"Usage: ovrin-config", "--simulate", "--device", "--lang", "--trace", "--json", "list",
                             "version", "set", "default", "frame", "descriptor", "--tracks", "--cr", "Exit status"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    // After a command, --help describes that command's own options, and so it has to name the
    // sentinel options.
    const ProgramRun setHelp = RunConfig({"set", "--help"});
    EXPECT_EQ(setHelp.exitStatus, 0);
    EXPECT_NE(setHelp.out.find("--es3"), std::string::npos);

    // The option --version gives the version of the program and needs no reader; the command
    // version asks the reader for its own.
    const ProgramRun version = RunConfig({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, std::string("ovrin-config ") + OVRIN_VERSION + "\n");
}

}  // namespace
}  // namespace ovrin
