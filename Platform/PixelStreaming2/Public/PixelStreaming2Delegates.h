// UPixelStreaming2Delegates: the plug-in's process-wide object that carries its peer
// connection events. Get() returns null until the "PixelStreaming2" module has started
// and again after it shut down; otherwise one rooted object that lives as long as the
// module.
// - Every event is raised on the game thread only, during the engine frame (the core
//   ticker); peers noticed on the network thread are queued until then.
// - Each script event is followed at once by its native twin; the native events are of
//   the thread-safe kind, so subscribing and removing is safe on any thread.
// - New and closed connections carry (StreamerId, PlayerId). When the closed peer was
//   the last one, the all-connections-closed event (StreamerId) follows in the same step.
// - A peer is announced once: a second join of a connected id and the leave of an id
//   that was never announced raise nothing.
// This stand-in has no script VM: the script events are plain multicast events.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"

#include "PixelStreaming2Delegates.generated.h"

UCLASS()
class PIXELSTREAMING2_API UPixelStreaming2Delegates : public UObject
{
    GENERATED_BODY()

public:
    static UPixelStreaming2Delegates* Get();

    DECLARE_MULTICAST_DELEGATE_TwoParams(FOnNewConnection, FString, FString);
    FOnNewConnection OnNewConnection;
    DECLARE_TS_MULTICAST_DELEGATE_TwoParams(FOnNewConnectionNative, FString, FString);
    FOnNewConnectionNative OnNewConnectionNative;

    DECLARE_MULTICAST_DELEGATE_TwoParams(FOnClosedConnection, FString, FString);
    FOnClosedConnection OnClosedConnection;
    DECLARE_TS_MULTICAST_DELEGATE_TwoParams(FOnClosedConnectionNative, FString, FString);
    FOnClosedConnectionNative OnClosedConnectionNative;

    DECLARE_MULTICAST_DELEGATE_OneParam(FOnAllConnectionsClosed, FString);
    FOnAllConnectionsClosed OnAllConnectionsClosed;
    DECLARE_TS_MULTICAST_DELEGATE_OneParam(FOnAllConnectionsClosedNative, FString);
    FOnAllConnectionsClosedNative OnAllConnectionsClosedNative;

    // The module's side: made when the module starts, dropped when it shuts down.
    static void CreateInstance();
    static void DestroyInstance();
};
