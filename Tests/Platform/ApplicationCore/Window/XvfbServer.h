// FXvfbServer: a private virtual X server for one test program. Xvfb picks a free
// display number itself (-displayfd), so test programs running in parallel never share
// or fight over a display, and a DISPLAY already set around the tests is never used.
// The server dies with the test program (also when it crashes).
#pragma once

#include <string>
#include <sys/types.h>

class FXvfbServer
{
public:
    FXvfbServer() = default;
    ~FXvfbServer();
    FXvfbServer(const FXvfbServer&) = delete;
    FXvfbServer& operator=(const FXvfbServer&) = delete;

    // Xvfb's path from $PATH; empty when it is not installed.
    static std::string FindExecutable();

    // Starts the server with one ScreenX x ScreenY x 24 screen and waits until it takes
    // clients; false with the reason (and the server's own output) in OutError.
    bool Start(int ScreenX, int ScreenY, std::string& OutError);
    // Points this process (and what it starts) at the server: DISPLAY, no Wayland, no
    // stray X authority file, SDL on its X11 driver.
    void UseForThisProcess() const;

    bool IsRunning() const { return Pid > 0; }
    // ":N"
    const std::string& GetDisplayName() const { return DisplayName; }

private:
    void Stop();

    pid_t Pid = -1;
    std::string DisplayName;
    std::string LogPath;
};
