#pragma once
// A program of the build started as a child process with its standard output on a pipe, for
// tests of the stand-in servers' command lines. The first output line is read with a time-out
// (an I/O wait on the pipe); the destructor ends the child with SIGTERM if it still runs, and
// the child gets SIGTERM when the test program ends in any other way.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace kztest {

class ChildProcess {
public:
    // With mergeStderr the child's standard error goes to the same pipe (a program that logs
    // there, sanitizer reports).
    ChildProcess(const std::string& program, const std::vector<std::string>& args, bool mergeStderr = false) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls between fork and exec. The child ends with the test: a test
            // program stopped by a sanitizer report or a crash leaves no server behind holding
            // the test's output open.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(127);
            ::dup2(fds[1], STDOUT_FILENO);
            if (mergeStderr) ::dup2(fds[1], STDERR_FILENO);
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exitStatus_) {
            ::kill(pid_, SIGTERM);
            waitExit(std::chrono::seconds(5));
        }
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // The next line of the child's standard output, without its newline; nothing when none came
    // in time or the output ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto nl = buffered_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffered_.substr(0, nl);
                buffered_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[512];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffered_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void sendSignal(int sig) {
        if (pid_ > 0 && !exitStatus_) ::kill(pid_, sig);
    }

    // The child's wait status once it ended within the time; nothing while it runs. Waits on
    // a process descriptor, which becomes readable when the child exits.
    std::optional<int> waitExit(std::chrono::milliseconds timeout) {
        if (exitStatus_ || pid_ <= 0) return exitStatus_;
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(timeout.count()));
            ::close(pidfd);
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) exitStatus_ = status;
        return exitStatus_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::optional<int> exitStatus_;
};

}  // namespace kztest
