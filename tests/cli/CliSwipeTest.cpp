// ovrin-config swipe as a user runs it: typed into a pseudo-terminal, piped in, or typed by the
// simulated reader. Whatever the way, the test card's account number never shows in full.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "reader/TestCard.h"

namespace ovrin {
namespace {

const std::string kProgram = OVRIN_CONFIG_PATH;
const std::string kPan(kTestCardPan);
const std::string kMaskedPan = "400012******9010";
const std::string kFactorySwipe = "%B4000123456789010^CARD/TEST^2912101?;4000123456789010=2912101?\r";

// Nothing of the account number but its first 6 and last 4 digits, in any stream.
void ExpectNoAccount(const std::string& text, const std::string& where)
{
    EXPECT_EQ(text.find(kPan), std::string::npos) << where << ":\n" << text;
    EXPECT_EQ(text.find(kPan.substr(5, 7)), std::string::npos) << where << ":\n" << text;
    EXPECT_EQ(text.find("CARD/TEST"), std::string::npos) << where << ":\n" << text;
}

testing::ProgramRun RunSwipe(const std::vector<std::string>& args, const std::string& input = {})
{
    return testing::RunProgram(kProgram, args, {}, input);
}

// ---- Through a pipe ----

struct PipeCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int exitStatus;
    std::string firstLine;
};

class SwipeThroughAPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(SwipeThroughAPipe, GivesTheVerdict)
{
    const PipeCase& c = GetParam();
    std::vector<std::string> args = {"--lang", "en", "swipe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunSwipe(args, c.input);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    ExpectNoAccount(run.out, "out");
    ExpectNoAccount(run.err, "err");
    // Not a terminal: not even the masked tracks are printed.
    EXPECT_EQ(run.out.find(kMaskedPan), std::string::npos) << run.out;
}

const PipeCase kPipeCases[] = {
    {"Factory", {}, kFactorySwipe, 0, "Swipe check: matches"},
    {"LfEndsALine", {}, "%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?\n", 0, "Swipe check: matches"},
    {"PerTrackCrLfLines", {"--cr", "12", "--tracks", "12"},
     "%B4000123456789010^CARD/TEST^2912?\r\n;4000123456789010=2912?\r\n", 0, "Swipe check: matches"},
    {"NoFinalCr", {}, "%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?", 1, "Swipe check: does not match"},
    {"OtherSentinelsSent", {"--ss1", "{"}, kFactorySwipe, 1, "Swipe check: does not match"},
    {"ReadError", {}, "%E?;4000123456789010=2912?\r", 1, "Swipe check: cannot verify (a track could not be read)"},
    {"UncheckableFormat", {"--ss1", "A"}, kFactorySwipe, 1,
     "Swipe check: cannot verify (a sentinel of Track 1 is also a data character of that track)"},
    {"EmptyInputIsNoSwipe", {}, "", 4, ""},
    {"BadTimeout", {"--timeout", "soon"}, "", 2, ""},  // no input: the program ends before it would read
};

INSTANTIATE_TEST_SUITE_P(Cases, SwipeThroughAPipe, ::testing::ValuesIn(kPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwipeThroughAPipe, JsonHoldsVerdictsAndHintsButNoCardData)
{
    const auto run = RunSwipe({"--json", "swipe", "--ss1", "{"}, kFactorySwipe);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["verdict"], "does-not-match");
    EXPECT_EQ(object["hints"], nlohmann::json::array({"replug"}));
    EXPECT_EQ(object["tracks"][0]["wrong_start"], true);
    EXPECT_EQ(object["tracks"][1]["state"], "present");
    EXPECT_EQ(run.out.find("4000"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("9010"), std::string::npos) << run.out;
}

TEST(SwipeThroughAPipe, BytesAreUtf8AndABrokenSequenceIsNoCharacterOfAnyTrack)
{
    const struct {
        std::string input;
        nlohmann::json hints;
    } cases[] = {
        {"%B4000123456789010&CARD/TEST&2912:\xC5\x9F" "4000123456789010-2912:\r", {"layout-tr"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?\xFF\r", {"layout-other", "reader-suffix"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912\xC5?\r", {"layout-other"}},
    };
    for (const auto& c : cases) {
        const auto run = RunSwipe({"--json", "swipe"}, c.input);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        EXPECT_EQ(object["hints"], c.hints) << run.out;
    }
}

// ---- Typed by the simulated reader ----

TEST(SwipeSimulated, EachFaultGivesItsVerdictAndHint)
{
    const struct {
        std::string faults;
        std::vector<std::string> format;
        int exitStatus;
        std::string verdict;
        nlohmann::json hints;
    } cases[] = {
        {"", {}, 0, "matches", nlohmann::json::array()},
        {"", {"--ss1", "{", "--es1", "}", "--cr", "13"}, 0, "matches", nlohmann::json::array()},
        {"swipe=factory", {"--ss1", "{"}, 1, "does-not-match", {"replug"}},
        {"swipe=caps", {}, 1, "does-not-match", {"caps-lock"}},
        {"swipe=de", {}, 1, "does-not-match", {"layout-de"}},
        {"swipe=tr", {}, 1, "does-not-match", {"layout-tr"}},
        {"swipe=no-track2", {}, 0, "matches", nlohmann::json::array()},
        {"swipe=error-track2", {}, 1, "cannot-verify", {"read-error"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--simulate=" + c.faults, "--json", "--trace", "swipe"};
        args.insert(args.end(), c.format.begin(), c.format.end());
        const auto run = RunSwipe(args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.faults << ": " << run.err;
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        EXPECT_EQ(object["verdict"], c.verdict) << c.faults;
        EXPECT_EQ(object["hints"], c.hints) << c.faults;
        ExpectNoAccount(run.out, c.faults);
        EXPECT_EQ(run.err, "") << c.faults;  // --trace: a swipe is never traced
    }
}

TEST(SwipeSimulated, AnAbsentReaderTypesNothing)
{
    const auto run = RunSwipe({"--simulate=absent", "--lang", "en", "--json", "swipe"});
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(nlohmann::json::parse(run.out), (nlohmann::json{{"error", "No swipe was read."}, {"detail", nullptr}}));
}

TEST(SwipeSimulated, ChineseTexts)
{
    const auto run = RunSwipe({"--simulate=swipe=caps", "--lang", "zh", "swipe"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find("刷卡检测：不匹配"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("提示：大写锁定"), std::string::npos) << run.out;
}

// ---- Through a pseudo-terminal ----

// The program with a pseudo-terminal as its controlling terminal and all three streams. The
// test keeps the terminal's own end open to read its settings at any time.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::vector<std::string>& args)
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) return;
        m_child = fork();
        if (m_child == 0) {
            setsid();
            ioctl(m_slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) dup2(m_slave, fd);
            close(m_master);
            std::vector<std::string> all = {kProgram};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
    }

    ~PseudoTerminal()
    {
        if (m_child > 0 && !m_waited) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
        if (m_slave >= 0) close(m_slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Started() const { return m_child > 0; }

    // Reads until TEXT has come or the program's side stops writing for 10 s.
    bool WaitFor(const std::string& text)
    {
        while (m_output.find(text) == std::string::npos) {
            if (!ReadSome(10000)) return false;
        }
        return true;
    }

    void Type(const std::string& text)
    {
        ASSERT_EQ(write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The exit status, or 128 + the signal that ended it; the rest of the output is read.
    int Wait()
    {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_waited = true;
        while (ReadSome(200)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    struct termios Settings() const
    {
        struct termios settings {};
        tcgetattr(m_slave, &settings);
        return settings;
    }

    const std::string& Output() const { return m_output; }

private:
    bool ReadSome(int timeoutMs)
    {
        struct pollfd fd {m_master, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[512];
        const ssize_t got = read(m_master, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_master = -1;
    int m_slave = -1;
    pid_t m_child = -1;
    bool m_waited = false;
    std::string m_output;
};

bool Cooked(const struct termios& settings)
{
    return (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ICANON) != 0 && (settings.c_iflag & ICRNL) != 0;
}

const std::string kPrompt = "Swipe a card now (Ctrl+C cancels).";

TEST(SwipeOnATerminal, EchoIsOffCrKeptAndTheMaskedTracksShown)
{
    PseudoTerminal terminal({"--lang", "en", "swipe"});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Output();
    const struct termios during = terminal.Settings();
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0U);
    EXPECT_EQ(during.c_iflag & ICRNL, 0U);
    EXPECT_NE(during.c_lflag & ISIG, 0U);  // Ctrl+C still interrupts

    terminal.Type(kFactorySwipe);
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Output();
    EXPECT_NE(terminal.Output().find("Swipe check: matches"), std::string::npos) << terminal.Output();
    EXPECT_NE(terminal.Output().find(kMaskedPan), std::string::npos) << terminal.Output();
    ExpectNoAccount(terminal.Output(), "terminal");  // not echoed, shown masked only
    EXPECT_TRUE(Cooked(terminal.Settings()));
}

TEST(SwipeOnATerminal, SettingsComeBackOnEveryWayOut)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string typed;  // after the prompt
        int exitStatus;
    } cases[] = {
        {"CtrlC", {"swipe"}, "\x03", 128 + SIGINT},
        {"CtrlCMidSwipe", {"swipe"}, "%B4000\x03", 128 + SIGINT},
        {"Timeout", {"swipe", "--timeout", "0.2"}, "", 4},
        {"CtrlD", {"swipe"}, "\x04", 4},
        {"DoesNotMatch", {"swipe", "--ss1", "{"}, kFactorySwipe, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--lang", "en"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        PseudoTerminal terminal(args);
        ASSERT_TRUE(terminal.Started()) << c.name;
        ASSERT_TRUE(terminal.WaitFor(kPrompt)) << c.name << ": " << terminal.Output();
        if (!c.typed.empty()) terminal.Type(c.typed);
        EXPECT_EQ(terminal.Wait(), c.exitStatus) << c.name << ": " << terminal.Output();
        EXPECT_TRUE(Cooked(terminal.Settings())) << c.name;
        ExpectNoAccount(terminal.Output(), c.name);
    }
}

}  // namespace
}  // namespace ovrin
