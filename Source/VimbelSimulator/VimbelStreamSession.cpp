/*
 * Ties the life of the process to the peers of a streamed game. Initialize bounds the two delays
 * and binds three handlers to the plug-in's delegates, whose events then drive the rest. A join
 * cancels a waiting exit and, on a played level, arms the reset timer; the last departure cancels
 * the reset and leads to ExitNow, directly or through the exit timer. ConnectionCount and
 * bExitRequested are the shared guards: ExitNow and ResetLevel check them again when they run, as
 * things may have changed since a timer was set.
 */
#include "VimbelStreamSession.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "PixelStreaming2Delegates.h"
#include "TimerManager.h"
#include "VimbelGameMode.h"

UVimbelStreamSessionSubsystem::UVimbelStreamSessionSubsystem()
    : ConnectionCount(0)
    , ExitDelay(2.0f)
    , ResetDelay(1.5f)
    , bExitRequested(false)
{
}

bool UVimbelStreamSessionSubsystem::IsStreamSession()
{
    const TCHAR* CommandLine = FCommandLine::Get();
    // Tested first, so the opt-out wins when both switches are given.
    if (FParse::Param(CommandLine, TEXT("VimbelNoStreamSession")))
    {
        return false;
    }
    if (FParse::Param(CommandLine, TEXT("VimbelStreamSession")))
    {
        return true;
    }
    FString ConnectionUrl;
    return FParse::Value(CommandLine, TEXT("PixelStreamingConnectionURL="), ConnectionUrl) && !ConnectionUrl.IsEmpty();
}

bool UVimbelStreamSessionSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    return IsStreamSession();
}

void UVimbelStreamSessionSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    const TCHAR* CommandLine = FCommandLine::Get();
    // Upper bound first: FMath::Min with a NaN yields the bound, so NaN becomes the upper bound.
    FParse::Value(CommandLine, TEXT("VimbelStreamExitDelay="), ExitDelay);
    ExitDelay = FMath::Min(ExitDelay, 60.0f);
    // The lower bound keeps the rate positive: SetTimer with a rate of zero or less clears the
    // timer instead of starting it. A delay of 0 on the command line becomes 0.1 s.
    ExitDelay = FMath::Max(ExitDelay, 0.1f);
    FParse::Value(CommandLine, TEXT("VimbelStreamResetDelay="), ResetDelay);
    ResetDelay = FMath::Min(ResetDelay, 30.0f);
    ResetDelay = FMath::Max(ResetDelay, 0.1f);

    // Without the plug-in's module nothing is bound: the handles stay invalid and the count stays
    // 0.
    if (!FModuleManager::Get().IsModuleLoaded(TEXT("PixelStreaming2")))
    {
        return;
    }
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    if (!Delegates)
    {
        return;
    }
    NewConnectionHandle =
        Delegates->OnNewConnectionNative.AddUObject(this, &UVimbelStreamSessionSubsystem::HandleNewConnection);
    ClosedConnectionHandle =
        Delegates->OnClosedConnectionNative.AddUObject(this, &UVimbelStreamSessionSubsystem::HandleClosedConnection);
    AllConnectionsClosedHandle = Delegates->OnAllConnectionsClosedNative.AddUObject(
        this, &UVimbelStreamSessionSubsystem::HandleAllConnectionsClosed);
}

void UVimbelStreamSessionSubsystem::Deinitialize()
{
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    if (!Delegates)
    {
        return;
    }
    if (NewConnectionHandle.IsValid())
    {
        Delegates->OnNewConnectionNative.Remove(NewConnectionHandle);
    }
    if (ClosedConnectionHandle.IsValid())
    {
        Delegates->OnClosedConnectionNative.Remove(ClosedConnectionHandle);
    }
    if (AllConnectionsClosedHandle.IsValid())
    {
        Delegates->OnAllConnectionsClosedNative.Remove(AllConnectionsClosedHandle);
    }
}

bool UVimbelStreamSessionSubsystem::IsResetPending() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance && GameInstance->GetTimerManager().IsTimerActive(ResetTimer);
}

bool UVimbelStreamSessionSubsystem::IsExitPending() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance && GameInstance->GetTimerManager().IsTimerActive(ExitTimer);
}

AVimbelGameMode* UVimbelStreamSessionSubsystem::FindVimbelGameMode() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    return World ? World->GetAuthGameMode<AVimbelGameMode>() : nullptr;
}

void UVimbelStreamSessionSubsystem::HandleNewConnection(FString StreamerId, FString PlayerId)
{
    // Counted before the early return below, so that ExitNow sees the peer even if no timer can be
    // touched here.
    ++ConnectionCount;
    UGameInstance* GameInstance = GetGameInstance();
    if (!GameInstance)
    {
        return;
    }
    FTimerManager& TimerManager = GameInstance->GetTimerManager();
    // A peer that arrives within ExitDelay keeps the process alive.
    TimerManager.ClearTimer(ExitTimer);
    const AVimbelGameMode* GameMode = FindVimbelGameMode();
    if (GameMode && !GameMode->IsMatchPristine())
    {
        // Setting the same handle again replaces the pending timer. With a delay of 1.5 s, a
        // second peer joining 1 s after the first moves the one reset to 2.5 s after the first
        // join.
        TimerManager.SetTimer(ResetTimer, this, &UVimbelStreamSessionSubsystem::ResetLevel, ResetDelay, false);
    }
}

void UVimbelStreamSessionSubsystem::HandleClosedConnection(FString StreamerId, FString PlayerId)
{
    // The bound matters when a close arrives after the count was already zeroed by
    // HandleAllConnectionsClosed: it stays 0 instead of becoming -1.
    ConnectionCount = FMath::Max(ConnectionCount - 1, 0);
}

void UVimbelStreamSessionSubsystem::HandleAllConnectionsClosed(FString StreamerId)
{
    // Set outright rather than counted down, as ExitNow refuses to run while the count is above 0.
    ConnectionCount = 0;
    UGameInstance* GameInstance = GetGameInstance();
    if (GameInstance)
    {
        GameInstance->GetTimerManager().ClearTimer(ResetTimer);
    }
    const AVimbelGameMode* GameMode = FindVimbelGameMode();
    if (GameMode && !GameMode->IsMatchPristine())
    {
        ExitNow();
        return;
    }
    if (GameInstance)
    {
        GameInstance->GetTimerManager().SetTimer(
            ExitTimer, this, &UVimbelStreamSessionSubsystem::HandleExitTimer, ExitDelay, false);
    }
}

void UVimbelStreamSessionSubsystem::ExitNow()
{
    if (ConnectionCount > 0 || bExitRequested)
    {
        return;
    }
    // The exit request is not forced, so the engine keeps running until it shuts down in order;
    // the flag stops a second request or a level reset in that time.
    bExitRequested = true;
    GLog->Flush();
    // The end-to-end test looks for this class name in the state dump.
    FPlatformMisc::RequestExit(false, TEXT("UVimbelStreamSessionSubsystem: all peers left"));
}

void UVimbelStreamSessionSubsystem::HandleExitTimer()
{
    ExitNow();
}

void UVimbelStreamSessionSubsystem::ResetLevel()
{
    if (ConnectionCount < 1 || bExitRequested)
    {
        return;
    }
    const UGameInstance* GameInstance = GetGameInstance();
    UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    if (AVimbelGameMode* GameMode = World->GetAuthGameMode<AVimbelGameMode>())
    {
        GameMode->RequestRestart();
        return;
    }
    // HandleNewConnection arms the timer only under the game's own mode, so this branch serves a
    // world whose mode changed during the delay. The true argument strips the play-in-editor
    // prefix from the map name.
    const FString LevelName = UGameplayStatics::GetCurrentLevelName(World, true);
    UGameplayStatics::OpenLevel(World, FName(*LevelName), true, FString());
}
