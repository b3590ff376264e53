// The stream session host: exists only when the game is served to remote browser
// players, and IsStreamSession() is the one test of whether that is the case. It counts
// the plug-in's peers, reopens a played level when a peer joins, and ends the process
// once the peers have left: at once after a played level, after ExitDelay otherwise.
#pragma once

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"
#include "Subsystems/GameInstanceSubsystem.h"

#include "VimbelStreamSession.generated.h"

class AVimbelGameMode;

UCLASS()
class VIMBELSIMULATOR_API UVimbelStreamSessionSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()

public:
    UVimbelStreamSessionSubsystem();

    // Reads the command line anew on every call: -VimbelNoStreamSession forces a local game,
    // -VimbelStreamSession a stream session; otherwise a non-empty
    // PixelStreamingConnectionURL= value makes one.
    static bool IsStreamSession();

    virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
    virtual void Initialize(FSubsystemCollectionBase& Collection) override;
    virtual void Deinitialize() override;

    int32 GetConnectionCount() const { return ConnectionCount; }
    float GetExitDelay() const { return ExitDelay; }
    float GetResetDelay() const { return ResetDelay; }
    bool IsExitRequested() const { return bExitRequested; }
    bool IsResetPending() const;
    bool IsExitPending() const;

private:
    void HandleNewConnection(FString StreamerId, FString PlayerId);
    void HandleClosedConnection(FString StreamerId, FString PlayerId);
    void HandleAllConnectionsClosed(FString StreamerId);
    void HandleExitTimer();
    void ResetLevel();
    void ExitNow();
    // The world's game mode when it is the game's own; null without a world or with another class.
    AVimbelGameMode* FindVimbelGameMode() const;

    int32 ConnectionCount;
    float ExitDelay;
    float ResetDelay;
    bool bExitRequested;
    FTimerHandle ExitTimer;
    FTimerHandle ResetTimer;
    FDelegateHandle NewConnectionHandle;
    FDelegateHandle ClosedConnectionHandle;
    FDelegateHandle AllConnectionsClosedHandle;
};
