/*
 * Drives another program's window from outside over one Xlib connection: input goes in as XTest
 * events and X requests, and titles, window state and pixels are read back. Connect has to succeed
 * first, because the other methods pass X on as it is. The methods that send something end in
 * XSync, so the server has processed the request when they return. The target program may still
 * have the resulting events queued, so a test has to wait for its reaction.
 */
#include "XClient.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    // Xlib's default handler ends the process on any protocol error; a test must fail
    // with its own message instead (for example when a window went away under it).
    int ReportError(Display* X, XErrorEvent* Error)
    {
        char Text[256] = {};
        XGetErrorText(X, Error->error_code, Text, sizeof(Text));
        std::fprintf(stderr, "X error: %s (request %d)\n", Text, int(Error->request_code));
        // Xlib ignores the value; returning at all is what lets the process go on.
        return 0;
    }
}

FXClient::~FXClient()
{
    if (X)
    {
        XCloseDisplay(X);
    }
}

bool FXClient::Connect(const std::string& DisplayName, std::string& OutError)
{
    // The handler is process-wide, not per connection, so it covers other Xlib connections in this
    // process too.
    XSetErrorHandler(&ReportError);
    X = XOpenDisplay(DisplayName.c_str());
    if (!X)
    {
        OutError = "cannot connect to the X server on " + DisplayName;
        return false;
    }
    int Event = 0;
    int Error = 0;
    int Major = 0;
    int Minor = 0;
    // On this failure X stays open and the destructor closes it.
    if (!XTestQueryExtension(X, &Event, &Error, &Major, &Minor))
    {
        OutError = "the X server on " + DisplayName + " has no XTest extension";
        return false;
    }
    // A ratio of 1/1 lets a relative move of 10 arrive as 10. The setting belongs to the server,
    // not to this connection.
    XChangePointerControl(X, True, True, 1, 1, 0);
    XSync(X, False);
    return true;
}

FXClient::FWindowId FXClient::FindWindowTitled(const char* Title) const
{
    Window Root = 0;
    Window Parent = 0;
    Window* Children = nullptr;
    unsigned int Count = 0;
    Window Found = 0;
    // Only direct children of the root are searched; a window manager that reparents would put the
    // titled window a level deeper.
    if (XQueryTree(X, DefaultRootWindow(X), &Root, &Parent, &Children, &Count))
    {
        for (unsigned int i = 0; i < Count && !Found; ++i)
        {
            XWindowAttributes Attributes = {};
            // A window can vanish between the query and this call; it is then skipped like an
            // unmapped one.
            if (!XGetWindowAttributes(X, Children[i], &Attributes) || Attributes.map_state != IsViewable)
            {
                continue;
            }
            char* Name = nullptr;
            if (XFetchName(X, Children[i], &Name) && Name)
            {
                if (std::string(Name) == Title)
                {
                    Found = Children[i];
                }
                XFree(Name);
            }
        }
        XFree(Children);
    }
    return Found;
}

void FXClient::Focus(FWindowId Window)
{
    // X refuses focus on a window that is not viewable, so it must be mapped by now.
    XSetInputFocus(X, Window, RevertToPointerRoot, CurrentTime);
    XSync(X, False);
}

void FXClient::MovePointerTo(FWindowId Window, int AtX, int AtY)
{
    int ScreenX = 0;
    int ScreenY = 0;
    ::Window Child = 0;
    // XTest wants root coordinates: with the window's origin at (100, 50), the point (10, 20)
    // becomes (110, 70).
    XTranslateCoordinates(X, Window, DefaultRootWindow(X), AtX, AtY, &ScreenX, &ScreenY, &Child);
    XTestFakeMotionEvent(X, DefaultScreen(X), ScreenX, ScreenY, CurrentTime);
    XSync(X, False);
}

void FXClient::MovePointerBy(int DeltaX, int DeltaY)
{
    XTestFakeRelativeMotionEvent(X, DeltaX, DeltaY, CurrentTime);
    XSync(X, False);
}

void FXClient::SetButton(unsigned int Button, bool bDown)
{
    XTestFakeButtonEvent(X, Button, bDown ? True : False, CurrentTime);
    XSync(X, False);
}

void FXClient::SetKey(ETestKey Key, bool bDown)
{
    KeySym Sym = XK_VoidSymbol;
    switch (Key)
    {
    case ETestKey::W: Sym = XK_w; break;
    case ETestKey::Space: Sym = XK_space; break;
    case ETestKey::LeftShift: Sym = XK_Shift_L; break;
    case ETestKey::Three: Sym = XK_3; break;
    case ETestKey::Up: Sym = XK_Up; break;
    case ETestKey::Escape: Sym = XK_Escape; break;
    }
    // XTest presses physical keys, so the keysym is looked up in the server's current layout. No
    // modifier is added.
    XTestFakeKeyEvent(X, XKeysymToKeycode(X, Sym), bDown ? True : False, CurrentTime);
    XSync(X, False);
}

void FXClient::Resize(FWindowId Window, int SizeX, int SizeY)
{
    // Both sizes must be at least 1; X rejects a zero width or height.
    XResizeWindow(X, Window, unsigned(SizeX), unsigned(SizeY));
    XSync(X, False);
}

void FXClient::AskToClose(FWindowId Window)
{
    XEvent Event = {};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Window;
    Event.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = long(XInternAtom(X, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it selected.
    XSendEvent(X, Window, False, NoEventMask, &Event);
    XSync(X, False);
}

FWindowPicture FXClient::LookAt(FWindowId Window, int Left, int Top, int SizeX, int SizeY) const
{
    FWindowPicture Picture;
    // The rectangle has to lie inside a viewable window; otherwise there is no image and the
    // picture keeps its zeros.
    XImage* Image = XGetImage(X, Window, Left, Top, unsigned(SizeX), unsigned(SizeY), AllPlanes, ZPixmap);
    if (!Image)
    {
        return Picture;
    }
    std::vector<unsigned long> Seen;
    // Samples sit at 2, 10, 18 and so on, so a 20 x 20 area gives 3 x 3 = 9 of them, and a side of
    // 2 or less gives none.
    for (int Y = 2; Y < SizeY; Y += 8)
    {
        for (int PixelX = 2; PixelX < SizeX; PixelX += 8)
        {
            const unsigned long Pixel = XGetPixel(Image, PixelX, Y) & 0xFFFFFFul;
            ++Picture.Samples;
            const unsigned long R = (Pixel >> 16) & 0xFF;
            const unsigned long G = (Pixel >> 8) & 0xFF;
            const unsigned long B = Pixel & 0xFF;
            // One channel above 12 is enough: 0x0C0C0C counts as black, 0x0D0000 as lit.
            if (R > 12 || G > 12 || B > 12)
            {
                ++Picture.Lit;
            }
            // The cap also bounds the linear search made for each sample.
            if (Seen.size() < 64 && std::find(Seen.begin(), Seen.end(), Pixel) == Seen.end())
            {
                Seen.push_back(Pixel);
            }
        }
    }
    Picture.Colours = int(Seen.size());
    XDestroyImage(Image);
    return Picture;
}
