// FPixelStreaming2StandIn: this build's own way to raise the plug-in's peer events
// without a signalling server, for the headless runner's scripts and for tests. A
// simulated peer goes through the same id check and the same game-thread queue as a
// peer announced by a server, so its events come with the next engine frame.
// - Call on the game thread while the "PixelStreaming2" module is loaded; otherwise the
//   call is logged and ignored (false).
// - A bad id is logged and ignored (false). Joining an id that is already connected, or
//   leaving one that is not, is accepted here and ignored when the queue is handed over.
#pragma once

#include "CoreMinimal.h"

class PIXELSTREAMING2_API FPixelStreaming2StandIn
{
public:
    static bool SimulatePeerJoined(const FString& PlayerId);
    static bool SimulatePeerLeft(const FString& PlayerId);

    // Peers currently connected, as the events announced them (game thread).
    static int32 GetConnectedPeerCount();
    // Whether the module has a live connection to its signalling server.
    static bool IsConnectedToSignallingServer();
};
