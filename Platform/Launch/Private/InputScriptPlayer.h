// Plays an input script into the game the way a device would: keys, axes, mouse motion
// and the cursor go to the first local player's input, touches press a finger for one
// frame (the release follows at the next frame), peer lines go to the stream plug-in.
// Events for a player that does not exist yet are logged and dropped.
#pragma once

#include "CoreMinimal.h"
#include "InputScript.h"

class UGameEngine;

class FInputScriptPlayer
{
public:
    // Rejects a script that names keys the engine does not know, naming the line.
    static bool ValidateKeys(const FInputScript& Script, FString& OutError);

    // Once per frame, before the engine ticks: releases last frame's touches, then hands
    // over every event due by RunTime.
    void PlayFrame(UGameEngine& Engine, FInputScript& Script, double RunTime);

private:
    void Deliver(UGameEngine& Engine, const FInputScriptEvent& Event);

    // Fingers pressed last frame, to lift now.
    TArray<int32> HeldFingers;
    TArray<FVector2D> HeldFingerLocations;
};
