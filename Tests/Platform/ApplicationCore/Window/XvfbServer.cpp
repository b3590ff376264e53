/*
 * Runs Xvfb as a child process and ties its lifetime to the object. Start forks it with a log file
 * for its output and a pipe for its display number, then blocks until the number arrives, the pipe
 * closes or the time is up. UseForThisProcess publishes that number through the environment, so it
 * belongs after a successful Start and before anything here opens a display. Pid is positive only
 * between a successful fork and Stop, which makes a second Stop do nothing.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr int StartTimeoutMs = 15000;

    std::string ReadLog(const std::string& Path)
    {
        std::ifstream File(Path);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }
}

FXvfbServer::~FXvfbServer()
{
    Stop();
}

std::string FXvfbServer::FindExecutable()
{
    const char* Path = std::getenv("PATH");
    std::stringstream Dirs(Path && *Path ? Path : "/usr/local/bin:/usr/bin:/bin");
    std::string Dir;
    while (std::getline(Dirs, Dir, ':'))
    {
        // An empty entry in PATH means the current directory: "/usr/bin::/bin" tries "./Xvfb"
        // second.
        const std::string Candidate = (Dir.empty() ? std::string(".") : Dir) + "/Xvfb";
        if (access(Candidate.c_str(), X_OK) == 0)
        {
            return Candidate;
        }
    }
    return std::string();
}

bool FXvfbServer::Start(int ScreenX, int ScreenY, std::string& OutError)
{
    const std::string Executable = FindExecutable();
    if (Executable.empty())
    {
        OutError = "Xvfb is not installed";
        return false;
    }
    std::string Pattern = (std::filesystem::temp_directory_path() / "vimbel-xvfb-XXXXXX").string();
    // mkstemp replaces the X's in place, so Pattern then holds the real path.
    const int LogFd = mkstemp(Pattern.data());
    if (LogFd < 0)
    {
        OutError = std::string("no log file for Xvfb: ") + std::strerror(errno);
        return false;
    }
    LogPath = Pattern;
    int Pipe[2];
    if (pipe(Pipe) != 0)
    {
        close(LogFd);
        OutError = std::string("no pipe for Xvfb's display number: ") + std::strerror(errno);
        return false;
    }
    // Only the read end closes on exec; the write end must stay open in Xvfb, which gets its
    // number as DisplayFd.
    fcntl(Pipe[0], F_SETFD, FD_CLOEXEC);

    // Everything the child needs is made before fork: between fork and exec only
    // async-signal-safe calls are allowed.
    const std::string DisplayFd = std::to_string(Pipe[1]);
    // 1280 and 720 give "1280x720x24".
    const std::string Screen = std::to_string(ScreenX) + "x" + std::to_string(ScreenY) + "x24";
    std::vector<std::string> Args = {Executable, "-displayfd", DisplayFd, "-screen", "0", Screen,
        "-nolisten", "tcp", "-noreset"};
    std::vector<char*> Argv;
    // Argv points into the strings of Args, so Args must not change or go away before execv.
    for (std::string& Arg : Args)
    {
        Argv.push_back(Arg.data());
    }
    Argv.push_back(nullptr);
    const pid_t Parent = getpid();

    const pid_t Child = fork();
    if (Child < 0)
    {
        close(LogFd);
        close(Pipe[0]);
        close(Pipe[1]);
        OutError = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    if (Child == 0)
    {
        // The death signal survives exec but does not cover a parent that died before this call,
        // hence the getppid check. Linux sends it when the thread that forked ends, so that thread
        // must live as long as the server is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != Parent)
        {
            _exit(126);
        }
        dup2(LogFd, STDOUT_FILENO);
        dup2(LogFd, STDERR_FILENO);
        execv(Argv[0], Argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    Pid = Child;
    close(LogFd);
    // While the parent held its own write end, read could not report end of file if Xvfb died
    // early.
    close(Pipe[1]);

    // Xvfb writes "N\n" once it listens on display :N.
    std::string Number;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    bool bDone = false;
    while (!bDone)
    {
        // The time left is worked out anew each round, so interrupted polls and partial reads do
        // not extend the deadline.
        const int LeftMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count());
        if (LeftMs <= 0)
        {
            break;
        }
        pollfd Poll = {Pipe[0], POLLIN, 0};
        const int Ready = poll(&Poll, 1, LeftMs);
        if (Ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (Ready <= 0)
        {
            break;
        }
        char Buffer[32];
        const ssize_t Read = read(Pipe[0], Buffer, sizeof(Buffer));
        if (Read <= 0)
        {
            break;
        }
        // The number may come in pieces: "1" and then "2\n" give "12".
        for (ssize_t i = 0; i < Read && !bDone; ++i)
        {
            if (Buffer[i] == '\n')
            {
                bDone = true;
            }
            else
            {
                Number += Buffer[i];
            }
        }
    }
    close(Pipe[0]);
    if (!bDone || Number.empty() || Number.find_first_not_of("0123456789") != std::string::npos)
    {
        Stop();
        OutError = "Xvfb did not start (no display number within " + std::to_string(StartTimeoutMs / 1000) +
            " s). Its output:\n" + ReadLog(LogPath);
        return false;
    }
    DisplayName = ":" + Number;
    return true;
}

void FXvfbServer::UseForThisProcess() const
{
    // Changing the environment can race with getenv in other threads, so call this before they
    // start.
    setenv("DISPLAY", DisplayName.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // The server runs without access control; a cookie file from the desktop around
    // the tests has nothing to say about it.
    setenv("XAUTHORITY", "/dev/null", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

void FXvfbServer::Stop()
{
    if (Pid > 0)
    {
        kill(Pid, SIGTERM);
        int Status = 0;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // waitpid gives 0 while the child still runs; its pid or an error ends the loop.
        while (waitpid(Pid, &Status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > Deadline)
            {
                // SIGKILL cannot be ignored, so the blocking wait that reaps the child comes to an
                // end.
                kill(Pid, SIGKILL);
                waitpid(Pid, &Status, 0);
                break;
            }
            usleep(10000);
        }
        Pid = -1;
    }
    if (!LogPath.empty())
    {
        unlink(LogPath.c_str());
        LogPath.clear();
    }
}
