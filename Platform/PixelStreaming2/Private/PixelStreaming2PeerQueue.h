// The hand-over of peer changes from any thread to the game thread, and the peer
// bookkeeping that turns them into the plug-in's events. Push may be called on any
// thread; ProcessPending only on the game thread, once per frame. A frame with nothing
// queued allocates nothing.
#pragma once

#include "CoreMinimal.h"

#include <mutex>
#include <utility>

enum class EPeerChange : uint8
{
    Joined,
    Left,
    // The signalling server went away: every peer it announced counts as closed.
    ServerLost,
};

struct FPeerChange
{
    EPeerChange Change = EPeerChange::Joined;
    FString PlayerId;
    bool bFromServer = false;
};

class FPixelStreaming2PeerQueue
{
public:
    FPixelStreaming2PeerQueue();

    void Push(FPeerChange Change);
    // Applies the queued changes in order and broadcasts their events.
    void ProcessPending(const FString& StreamerId);
    int32 GetPeerCount() const { return Peers.Num(); }

private:
    struct FPeer
    {
        FString PlayerId;
        bool bFromServer = false;
    };

    void Join(const FPeerChange& Change, const FString& StreamerId);
    void Leave(const FPeerChange& Change, const FString& StreamerId);
    void CloseServerPeers(const FString& StreamerId);
    void BroadcastClosed(const FString& StreamerId, const FString& PlayerId);

    std::mutex Mutex;
    TArray<FPeerChange> Incoming;
    // Game thread only.
    TArray<FPeerChange> Processing;
    TArray<FPeer> Peers;
};
