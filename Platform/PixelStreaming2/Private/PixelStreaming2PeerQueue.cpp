/*
 * Carries peer changes across threads and turns them into connect and disconnect events. Push
 * appends to Incoming under the mutex; ProcessPending swaps that array with Processing and applies
 * the changes in arrival order without the lock. Peers holds who is connected and is updated
 * before each event, so a handler that asks for the count sees the new state.
 */
#include "PixelStreaming2PeerQueue.h"

#include "PixelStreaming2Delegates.h"

DEFINE_LOG_CATEGORY_STATIC(LogPixelStreaming2Peers, Log, All);

FPixelStreaming2PeerQueue::FPixelStreaming2PeerQueue()
{
    // Both arrays are reserved because the swap makes them trade places; Reset keeps their memory
    // for later frames.
    Incoming.Reserve(64);
    Processing.Reserve(64);
    Peers.Reserve(16);
}

void FPixelStreaming2PeerQueue::Push(FPeerChange Change)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    Incoming.Add(std::move(Change));
}

void FPixelStreaming2PeerQueue::ProcessPending(const FString& StreamerId)
{
    {
        // The lock ends with this block: a handler that calls Push during a broadcast would
        // otherwise block on the mutex its own thread holds. Its change lands in Incoming and
        // waits for the next call.
        std::lock_guard<std::mutex> Lock(Mutex);
        if (Incoming.Num() == 0)
        {
            return;
        }
        // Swapped, not copied: handlers may push again while we broadcast.
        std::swap(Incoming, Processing);
    }
    for (const FPeerChange& Change : Processing)
    {
        switch (Change.Change)
        {
        case EPeerChange::Joined: Join(Change, StreamerId); break;
        case EPeerChange::Left: Leave(Change, StreamerId); break;
        case EPeerChange::ServerLost: CloseServerPeers(StreamerId); break;
        }
    }
    Processing.Reset();
}

void FPixelStreaming2PeerQueue::Join(const FPeerChange& Change, const FString& StreamerId)
{
    for (const FPeer& Peer : Peers)
    {
        if (Peer.PlayerId.Equals(Change.PlayerId, ESearchCase::CaseSensitive))
        {
            UE_LOG(LogPixelStreaming2Peers, Warning, TEXT("Peer %s joined again while connected; ignored"),
                *Change.PlayerId);
            return;
        }
    }
    Peers.Add(FPeer{Change.PlayerId, Change.bFromServer});
    UE_LOG(LogPixelStreaming2Peers, Log, TEXT("Peer %s connected (%d connected)"), *Change.PlayerId, Peers.Num());
    if (UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get())
    {
        Delegates->OnNewConnection.Broadcast(StreamerId, Change.PlayerId);
        Delegates->OnNewConnectionNative.Broadcast(StreamerId, Change.PlayerId);
    }
}

void FPixelStreaming2PeerQueue::Leave(const FPeerChange& Change, const FString& StreamerId)
{
    for (int32 Index = 0; Index < Peers.Num(); ++Index)
    {
        if (Peers[Index].PlayerId.Equals(Change.PlayerId, ESearchCase::CaseSensitive))
        {
            Peers.RemoveAt(Index);
            BroadcastClosed(StreamerId, Change.PlayerId);
            return;
        }
    }
    UE_LOG(LogPixelStreaming2Peers, Warning, TEXT("Peer %s left but was never connected; ignored"), *Change.PlayerId);
}

void FPixelStreaming2PeerQueue::CloseServerPeers(const FString& StreamerId)
{
    for (int32 Index = 0; Index < Peers.Num();)
    {
        // The index moves only past kept peers, since RemoveAt shifts the next one into this slot.
        // With server peer A, simulated B and server C, A goes at 0, B is passed, C goes at 1, and
        // B stays.
        if (!Peers[Index].bFromServer)
        {
            ++Index;
            continue;
        }
        // Copied, because RemoveAt destroys the element the id lives in.
        const FString PlayerId = Peers[Index].PlayerId;
        Peers.RemoveAt(Index);
        UE_LOG(LogPixelStreaming2Peers, Log, TEXT("Peer %s counts as closed: the signalling server went away"),
            *PlayerId);
        BroadcastClosed(StreamerId, PlayerId);
    }
}

void FPixelStreaming2PeerQueue::BroadcastClosed(const FString& StreamerId, const FString& PlayerId)
{
    UE_LOG(LogPixelStreaming2Peers, Log, TEXT("Peer %s disconnected (%d connected)"), *PlayerId, Peers.Num());
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    if (!Delegates)
    {
        return;
    }
    Delegates->OnClosedConnection.Broadcast(StreamerId, PlayerId);
    Delegates->OnClosedConnectionNative.Broadcast(StreamerId, PlayerId);
    // The caller has already removed the peer, so zero means it was the last one; this event
    // follows its own close event.
    if (Peers.Num() == 0)
    {
        Delegates->OnAllConnectionsClosed.Broadcast(StreamerId);
        Delegates->OnAllConnectionsClosedNative.Broadcast(StreamerId);
    }
}
