// SPDX-License-Identifier: MIT
#include "tests/packaging/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

// Runs a program and hands back its output and exit code, reads whole files and finds programs on
// PATH. RunProgram sends the child's two output streams to temporary files in the scratch folder,
// waits for it to end and then reads them back, so a large output cannot block the child as a full
// pipe would. environ is the environment the child's own is built from.
extern char** environ;

namespace ovrin::test {
namespace {

// Destroys the actions only if they were set up, and cannot be copied, so that happens once.
struct FileActions {
    posix_spawn_file_actions_t actions{};
    bool ready = false;
    FileActions() { ready = posix_spawn_file_actions_init(&actions) == 0; }
    ~FileActions()
    {
        if (ready) {
            posix_spawn_file_actions_destroy(&actions);
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

// A file of our own in the scratch folder, removed again when done.
struct ScratchFile {
    std::string path;
    int fd = -1;
    explicit ScratchFile(const std::filesystem::path& dir) : path((dir / "output-XXXXXX").string())
    {
        // mkstemp writes the real name over the X's in path, which later serves for reading and
        // removing the file.
        fd = mkstemp(path.data());
    }
    ~ScratchFile()
    {
        if (fd >= 0) {
            close(fd);
            unlink(path.c_str());
        }
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

std::vector<std::string> Environment(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string name(text.substr(0, text.find('=')));
        // Names given in extra are left out here, so each reaches the child once, with its new
        // value.
        if (!extra.contains(name)) {
            env.emplace_back(text);
        }
    }
    for (const auto& [name, value] : extra) {
        env.push_back(name + "=" + value);
    }
    return env;
}

// The pointers lead into strings, which must outlive them unchanged. The null at the end is what
// posix_spawnp stops at.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProcessResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                  const std::map<std::string, std::string>& extraEnv)
{
    ProcessResult result;
    ScratchFile out(scratch);
    ScratchFile err(scratch);
    FileActions files;
    // Standard input is /dev/null, so a child that reads it meets the end at once and does not
    // wait.
    if (argv.empty() || out.fd < 0 || err.fd < 0 || !files.ready ||
        posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_adddup2(&files.actions, out.fd, 1) != 0 ||
        posix_spawn_file_actions_adddup2(&files.actions, err.fd, 2) != 0) {
        result.err = "cannot set up the child's files in " + scratch.string();
        return result;
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argp[0], &files.actions, nullptr, argp.data(), envp.data());
    // posix_spawnp returns the error number itself, which is why errno is not used.
    if (spawned != 0) {
        result.err = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    int status = 0;
    pid_t waited = 0;
    // A signal can interrupt the wait while the child still runs, so it is taken up again.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited == -1 && errno == EINTR);
    // A child ended by a signal has no exit code, and exitCode keeps its initial value.
    if (waited == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    // Read by path: a new stream starts at the beginning, while out.fd shares its position with
    // the child.
    result.out = ReadFile(out.path);
    result.err = ReadFile(err.path);
    return result;
}

std::optional<std::filesystem::path> FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        // Folders can pass the X_OK test too, hence the check for a regular file. The first match
        // in PATH order wins.
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace ovrin::test
