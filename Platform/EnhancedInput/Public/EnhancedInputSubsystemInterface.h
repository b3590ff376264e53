// Options for switching mapping contexts on and off. A change only requests a rebuild
// of the active mappings; the rebuild runs when the player's input is next processed
// (before the next frame's events), or at once with bForceImmediately. Requests made
// in one frame are merged into one rebuild, which ignores pressed keys only when every
// merged request asked it to.
#pragma once

#include "CoreMinimal.h"

struct FModifyContextOptions
{
    FModifyContextOptions()
        : bIgnoreAllPressedKeysUntilRelease(true), bForceImmediately(false), bNotifyUserSettings(false)
    {
    }

    // Keys held when the change is asked for are ignored by the new mappings until they
    // are released (a mapping of the same action and key that was already active keeps
    // working); a key pressed after the call counts.
    uint8 bIgnoreAllPressedKeysUntilRelease : 1;
    // Rebuild now instead of when the input is next processed.
    uint8 bForceImmediately : 1;
    // Tell the user settings about the change; there are no user settings here, so it
    // has no effect.
    uint8 bNotifyUserSettings : 1;
};

enum class EInputMappingRebuildType : uint8
{
    None,
    Rebuild,
    RebuildWithFlush,
};
