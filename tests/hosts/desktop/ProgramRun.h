// Runs the real desktop program for the golden tests: a child process with
// its own home, data and cache folders and its standard output and error in
// a log file, waited for. Test code only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace varnelle::test {

/// A fresh `work` folder with the program's home, data and cache folders in
/// it (so no run sees another's settings), the dummy audio driver, UTC, and
/// no leak check at the program's exit under the address sanitizer (the
/// software GL driver's JIT allocations; the unit tests check leaks).
inline void prepareProgramFolders(const std::string& work) {
    namespace fs = std::filesystem;
    fs::remove_all(work);
    fs::create_directories(fs::path(work) / "home");
    setenv("XDG_DATA_HOME", (fs::path(work) / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (fs::path(work) / "cache").c_str(), 1);
    setenv("HOME", (fs::path(work) / "home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);  // the award dialog counts days in local time
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan.empty() ? "detect_leaks=0" : asan + ":detect_leaks=0").c_str(), 1);
}

/// The program's exit status, or -1 when it could not start or did not exit normally.
inline int runProgram(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace varnelle::test
