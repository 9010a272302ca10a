// SPDX-License-Identifier: MIT
// ovrin-setup's command line: its three options and nothing else.
#include <QProcess>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ovrin {
namespace {

// Hands the words to the parser as the program would get them and returns its result whole: the
// options read, or the error text. Callers pass only what follows the program name.
std::expected<SetupCommandLine, std::string> Parse(QStringList arguments)
{
    // The first entry stands for the program name. Without it the first option under test would
    // sit in that place.
    arguments.prepend(QStringLiteral("ovrin-setup"));
    return ParseSetupCommandLine(arguments);
}

// The simulate field has three outcomes to tell apart: no option leaves it without a value, a bare
// option or an empty list gives a value with no fault set, and a list sets the faults it names.
TEST(SetupCommandLine, AcceptsItsThreeOptions)
{
    EXPECT_FALSE(Parse({})->simulate.has_value());
    EXPECT_EQ(Parse({"--simulate"})->simulate, SimulatedFaults{});
    EXPECT_EQ(Parse({"--simulate="})->simulate, SimulatedFaults{});
    // A comma parts the faults. One is a plain flag, the other carries its value after its own
    // equals sign, so only the first equals sign ends the option's name.
    const auto faulty = Parse({"--simulate=absent,version=V2"});
    ASSERT_TRUE(faulty.has_value());
    EXPECT_TRUE(faulty->simulate->absent);
    EXPECT_EQ(faulty->simulate->versionText, "V2");
    // The fault list also as the next word.
    const auto spaced = Parse({"--simulate", "denied"});
    ASSERT_TRUE(spaced.has_value());
    EXPECT_TRUE(spaced->simulate->denied);
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_TRUE(Parse({"--version"})->version);
}

// Ties the help text to the table of fault names, so a fault added to the table but not to the
// help fails here.
TEST(SetupCommandLine, HelpNamesEveryFaultWithinItsWidth)
{
    const std::string help = SetupHelpText();
    // The words as a reader meets them, the option's lines joined.
    std::string words;
    // Runs of blanks and line breaks shrink to one space, and leading ones vanish: "a,\n    b"
    // becomes "a, b". A list wrapped over several lines can then be searched as one.
    for (const char c : help) {
        if (c == '\n' || c == ' ') {
            if (!words.empty() && words.back() != ' ') words += ' ';
        } else {
            words += c;
        }
    }
    for (const SimulatedFaultName& fault : SimulatedFaultNames()) {
        // A fault without a value is sought with the comma after it, one with a value as
        // name=value. The space put in front keeps a name from matching the tail of a longer word.
        const std::string named = std::string(fault.name) + (fault.value.empty() ? "," : "=" + std::string(fault.value));
        EXPECT_NE(words.find(" " + named), std::string::npos) << named << " in\n" << help;
        if (!fault.choices.empty()) {
            EXPECT_NE(words.find(std::string(fault.choices)), std::string::npos);
        }
    }
    std::size_t start = 0;
    // Measures each line without its line break, in bytes. For "ab\ncd\n" the ends are 2 and 5 and
    // the starts 0 and 3, so both lines count 2.
    for (std::size_t end = help.find('\n'); end != std::string::npos; start = end + 1, end = help.find('\n', start)) {
        EXPECT_LE(end - start, 90U) << help.substr(start, end - start);
    }
}

TEST(SetupCommandLine, AWordAfterSimulateThatIsNoFaultListNamesTheEqualsForm)
{
    const auto parsed = Parse({"--simulate", "bogus"});
    ASSERT_FALSE(parsed.has_value());
    EXPECT_NE(parsed.error().find("--simulate=FAULTS"), std::string::npos) << parsed.error();
}

// The application object takes these out of the command line itself.
TEST(SetupCommandLine, PassesOverQtsStandardOptions)
{
    // The lists cover a value as the next word, a value after an equals sign, one or two dashes, a
    // switch without a value, and one of the program's own options after Qt's.
    for (const QStringList& qt :
         {QStringList{"-style", "fusion"}, QStringList{"-style=fusion"}, QStringList{"--style", "fusion", "--simulate"},
          QStringList{"-platform", "offscreen"}, QStringList{"-reverse", "-stylesheet", "a.qss", "-qwindowtitle", "T"},
          QStringList{"-qmljsdebugger=port:1234"}}) {
        const auto parsed = Parse(qt);
        // The error is streamed only when the assertion fails, which is also the only time the
        // result holds one.
        ASSERT_TRUE(parsed.has_value()) << qt.join(' ').toStdString() << ": " << parsed.error();
        EXPECT_EQ(parsed->simulate.has_value(), qt.contains("--simulate")) << qt.join(' ').toStdString();
    }
    // A value option at the end has no value; an option's value is not read as one of ours.
    EXPECT_FALSE(Parse({"-style"}).has_value());
    // The platform option takes just one word, x, so the unknown option after it is still refused.
    EXPECT_FALSE(Parse({"-platform", "x", "--bogus"}).has_value());
    // Qt's names match whole, not by their beginning.
    EXPECT_FALSE(Parse({"-styles"}).has_value());
    // Here --help is the window title's text, so parsing succeeds and help stays off.
    EXPECT_FALSE(Parse({"-qwindowtitle", "--help"})->help);
}

TEST(SetupCommandLine, RefusesEverythingElse)
{
    for (const QStringList& bad : {QStringList{"--bogus"}, QStringList{"extra"}, QStringList{"-h"},
                                   QStringList{"--simulate", "bogus"}, QStringList{"--simulate=bogus"},
                                   QStringList{"--simulate=out-len=x"}, QStringList{"--device", "x"}}) {
        const auto parsed = Parse(bad);
        ASSERT_FALSE(parsed.has_value()) << bad.join(' ').toStdString();
        EXPECT_FALSE(parsed.error().empty());
        // The message carries no line break of its own; the program's error output is checked
        // below to be exactly one line.
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos);
    }
}

struct ProgramRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the built program as a process of its own, since its exit status and two output streams
// can't be seen through the parser.
ProgramRun RunSetup(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(OVRIN_SETUP_EXE), arguments);
    // A function that returns a value can't use ASSERT, so a run over 30 seconds is recorded as a
    // failure and the fields are still filled.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(SetupProgram, AnswersHelpAndVersionAndRefusesBadOptionsWithExitStatus2)
{
    const ProgramRun help = RunSetup({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: ovrin-setup [--simulate[=FAULTS]] [--help] [--version]"));

    const ProgramRun version = RunSetup({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so one extra line on standard output would fail.
    EXPECT_EQ(version.out, QByteArray("ovrin-setup " OVRIN_VERSION "\n"));

    for (const QStringList& bad : {QStringList{"--bogus"}, QStringList{"--simulate=nonsense"}}) {
        const ProgramRun run = RunSetup(bad);
        EXPECT_EQ(run.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("ovrin-setup: ")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace ovrin
