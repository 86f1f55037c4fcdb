// Checks that need a process of their own: dropped privileges (root writes through file modes), a
// private size-limited mount, a full disk. A set-up the machine refuses makes the check "skipped".
#pragma once
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/Log.h"

namespace hr::test_support {

// Runs check in a child process and returns what it found wrong ("" for nothing), or none when the
// machine refuses the set-up. With dropRoot a root test runs the check as nobody.
inline std::optional<std::string> InChild(const std::function<std::string()>& check, bool dropRoot,
                                          const std::function<bool()>& setUp = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("no pipe");
    pid_t child = ::fork();
    if (child < 0) return std::string("no fork");
    if (child == 0) {
        ::close(fds[0]);
        if (setUp && !setUp()) ::_exit(77);
        if (dropRoot && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        Debug::SetEchoToStderr(false);
        std::string found = check();
        if (!found.empty() && ::write(fds[1], found.data(), found.size()) < 0) ::_exit(2);
        ::_exit(found.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string found;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        found.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (!WIFEXITED(status)) return "child died with signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? std::string() : found.empty() ? "child failed" : found;
}

// A set-up for InChild: a 2 MiB tmpfs of the child's own over dir (as root in a new mount
// namespace, otherwise in a user namespace too).
inline std::function<bool()> SmallTmpfsAt(const std::filesystem::path& dir) {
    return [dir] {
        std::filesystem::create_directories(dir);
        int flags = CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (::unshare(flags) != 0) return false;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=2m") == 0;
    };
}

// Writes a filler file into dir until the storage refuses more.
inline void FillTheDisk(const std::filesystem::path& dir) {
    std::ofstream filler(dir / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
}

}  // namespace hr::test_support
