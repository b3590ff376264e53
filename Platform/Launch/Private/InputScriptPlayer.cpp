/*
 * Feeds the due events of a script into the running game. ValidateKeys checks a script before
 * play; after that PlayFrame runs once per frame, lifts the fingers pressed in the frame before
 * and has the script pass its due events to Deliver, which routes them by verb. HeldFingers and
 * HeldFingerLocations are parallel arrays that carry touches from one frame to the next, so they
 * must be filled and cleared together.
 */
#include "InputScriptPlayer.h"

#include "Engine/GameEngine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "StreamPeerSink.h"

DEFINE_LOG_CATEGORY_STATIC(LogInputScript, Log, All);

namespace
{
    // May return null when there is no world or no controller, so callers test it. It is looked up
    // anew for each use, and no player pointer is kept between frames.
    APlayerController* FindPlayer(UGameEngine& Engine)
    {
        UWorld* World = Engine.GetGameWorld();
        return World ? Engine.GetFirstLocalPlayerController(World) : nullptr;
    }

    UGameViewportClient* FindViewport(APlayerController& Player)
    {
        const ULocalPlayer* LocalPlayer = Player.GetLocalPlayer();
        return LocalPlayer ? LocalPlayer->ViewportClient.Get() : nullptr;
    }
}

// Deliver looks keys up by name without testing the result and relies on this check. Events are
// already in time order, so the line reported is that of the earliest bad event, which need not be
// the first one in the file.
bool FInputScriptPlayer::ValidateKeys(const FInputScript& Script, FString& OutError)
{
    for (const FInputScriptEvent& Event : Script.GetEvents())
    {
        if (Event.Verb != EInputScriptVerb::Key && Event.Verb != EInputScriptVerb::Axis)
        {
            continue;
        }
        const FKey Key = EKeys::GetKeyByName(FName(Event.Name));
        if (!Key.IsValid())
        {
            OutError = FString::Printf(TEXT("line %d: unknown key \"%s\""), Event.Line, *Event.Name);
            return false;
        }
        if (Event.Verb == EInputScriptVerb::Axis && !Key.IsAxis1D())
        {
            OutError = FString::Printf(TEXT("line %d: \"%s\" is not an axis"), Event.Line, *Event.Name);
            return false;
        }
    }
    return true;
}

void FInputScriptPlayer::PlayFrame(UGameEngine& Engine, FInputScript& Script, double RunTime)
{
    // Releases go out before new events, so a finger that is pressed again in this frame gets its
    // Ended before the next Began.
    if (!HeldFingers.IsEmpty())
    {
        APlayerController* Player = FindPlayer(Engine);
        for (int32 i = 0; i < HeldFingers.Num(); ++i)
        {
            if (Player && Player->PlayerInput)
            {
                Player->PlayerInput->InputTouch(
                    static_cast<uint32>(HeldFingers[i]), ETouchType::Ended, HeldFingerLocations[i]);
            }
        }
        // Cleared even when no player was there to take the release, so an old touch is not lifted
        // later on a new player.
        HeldFingers.Reset();
        HeldFingerLocations.Reset();
    }
    Script.DeliverDue(RunTime, [this, &Engine](const FInputScriptEvent& Event) { Deliver(Engine, Event); });
}

void FInputScriptPlayer::Deliver(UGameEngine& Engine, const FInputScriptEvent& Event)
{
    // Peer events need no player, so they leave before the lookup that could drop them. The Peer
    // case in the switch below is therefore not reached.
    if (Event.Verb == EInputScriptVerb::Peer)
    {
        DeliverStreamPeerEvent(Event.Name, Event.bDown);
        return;
    }

    APlayerController* Player = FindPlayer(Engine);
    UPlayerInput* Input = Player ? Player->PlayerInput.Get() : nullptr;
    // The event is lost, not retried: DeliverDue moves on to the next one whatever happens here.
    if (!Input)
    {
        UE_LOG(LogInputScript, Warning, TEXT("Input script line %d: no local player to take it yet; dropped"), Event.Line);
        return;
    }

    switch (Event.Verb)
    {
    case EInputScriptVerb::Key:
        Input->InputKey(EKeys::GetKeyByName(FName(Event.Name)), Event.bDown ? IE_Pressed : IE_Released);
        break;
    case EInputScriptVerb::Axis:
        Input->InputAxis(EKeys::GetKeyByName(FName(Event.Name)), static_cast<float>(Event.X));
        break;
    case EInputScriptVerb::Mouse:
        Input->InputAxis(EKeys::MouseX, static_cast<float>(Event.X));
        Input->InputAxis(EKeys::MouseY, static_cast<float>(Event.Y));
        break;
    case EInputScriptVerb::MousePos:
    {
        const FVector2D Position(Event.X, Event.Y);
        Input->SetMousePosition(Position);
        if (UGameViewportClient* Viewport = FindViewport(*Player))
        {
            Viewport->SetMousePosition(Position);
        }
        break;
    }
    case EInputScriptVerb::Touch:
    {
        const FVector2D Location(Event.X, Event.Y);
        // A touch is remembered for release when InputTouch returns true, and with its location,
        // so that it ends where it began.
        if (Input->InputTouch(static_cast<uint32>(Event.Finger), ETouchType::Began, Location))
        {
            HeldFingers.Add(Event.Finger);
            HeldFingerLocations.Add(Location);
        }
        break;
    }
    case EInputScriptVerb::Peer:
        break;
    }
}
