// FDeviceInput: SDL's events into the game, the way the engine's application layer
// hands devices to the player: keys by their engine names, mouse motion (relative
// while the viewport locks the mouse, else the free cursor's position), mouse buttons
// with the cursor position, touches at canvas pixels (fingers numbered from 0 in the
// order they touch down), game controllers through SDL's game controller layer (opened
// when plugged in, closed when unplugged; sticks and triggers as axes, face buttons,
// shoulders, the D-pad, the right special button as Start) and window resizes (the
// engine's canvas follows). Escape and closing the window request an orderly exit.
// Keys SDL knows but the engine does not are ignored. Events for a player that does
// not exist yet are dropped.
#pragma once

#include "CoreMinimal.h"

#include <SDL2/SDL.h>

class UGameEngine;

class APPLICATIONCORE_API FDeviceInput
{
public:
    static constexpr int32 MaxFingers = 10;

    ~FDeviceInput();

    // One event; true when it asked the game to end.
    bool HandleEvent(const SDL_Event& Event, UGameEngine& Engine);
    // Drains SDL's queue into HandleEvent; true when an event asked the game to end.
    bool PumpQueue(UGameEngine& Engine);
    // Whether the viewport wants relative mouse motion now (its lock mode and capture).
    static bool WantsRelativeMouse(UGameEngine& Engine);

    // The engine name of an SDL key or controller button; NAME_None when it has none.
    static FName KeyName(SDL_Keycode Key);
    static FName ControllerButtonName(uint8 Button);

private:
    int32 FingerHandle(SDL_FingerID Finger, bool bAdd);

    SDL_FingerID Fingers[MaxFingers] = {};
    bool bFingerUsed[MaxFingers] = {};
    TArray<SDL_GameController*> Controllers;
    int32 CanvasSizeX = 0;
    int32 CanvasSizeY = 0;
};
