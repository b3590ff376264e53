// FXClient: the test's own connection to the X server, doing what a player and a window
// manager do to the game's window: focus it, type on it (XTest), move and click the
// mouse (XTest), resize it, ask it to close, and look at what it shows. Xlib's headers
// stay in XClient.cpp: their macros (None, Bool, Status) clash with GoogleTest's names.
#pragma once

#include <string>

struct _XDisplay;

// What a part of a window shows, from a grid of samples: how much of it is lit (not
// black) and how many different colours it has (up to 64 counted).
struct FWindowPicture
{
    int Samples = 0;
    int Lit = 0;
    int Colours = 0;
    double LitShare() const { return Samples ? double(Lit) / Samples : 0.0; }
};

// Keys the tests type, by what they are rather than by X keysym.
enum class ETestKey
{
    W,
    Space,
    LeftShift,
    Three,
    Up,
    Escape,
};

class FXClient
{
public:
    using FWindowId = unsigned long;

    FXClient() = default;
    ~FXClient();
    FXClient(const FXClient&) = delete;
    FXClient& operator=(const FXClient&) = delete;

    // Connects to DisplayName and checks for XTest; false with the reason. Turns pointer
    // acceleration off so motion arrives as sent.
    bool Connect(const std::string& DisplayName, std::string& OutError);

    // A top-level window on the screen (mapped) with this title; 0 when there is none.
    FWindowId FindWindowTitled(const char* Title) const;

    void Focus(FWindowId Window);
    // The pointer to a pixel of Window.
    void MovePointerTo(FWindowId Window, int X, int Y);
    void MovePointerBy(int DeltaX, int DeltaY);
    // Button 1 is the left button.
    void SetButton(unsigned int Button, bool bDown);
    void SetKey(ETestKey Key, bool bDown);
    void Resize(FWindowId Window, int SizeX, int SizeY);
    // What a window manager sends when the player clicks the close button.
    void AskToClose(FWindowId Window);

    FWindowPicture LookAt(FWindowId Window, int Left, int Top, int SizeX, int SizeY) const;

private:
    _XDisplay* X = nullptr;
};
