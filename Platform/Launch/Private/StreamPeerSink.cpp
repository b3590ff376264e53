#include "StreamPeerSink.h"

#include "PixelStreaming2StandIn.h"

void DeliverStreamPeerEvent(const FString& PlayerId, bool bJoined)
{
    // The plug-in checks the id and logs what it refuses.
    if (bJoined)
    {
        FPixelStreaming2StandIn::SimulatePeerJoined(PlayerId);
    }
    else
    {
        FPixelStreaming2StandIn::SimulatePeerLeft(PlayerId);
    }
}
