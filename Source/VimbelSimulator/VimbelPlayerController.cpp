/*
 * Builds the game's Enhanced Input setup in code and turns the player's input into writes and
 * calls on the possessed mosquito. BuildInputAssets creates the actions and key mappings once,
 * SetupInputComponent binds the handlers to them, and AddContextToSubsystem hands the context to
 * the local player, tried both at BeginPlay and on possession. Movement values stay on the pawn
 * until a Completed event zeroes them, while look input is applied at once. Keys, taps and clicks
 * meet in TriggerAction and TriggerEscape, which ask for a restart instead once the match is over.
 */
#include "VimbelPlayerController.h"

#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "VimbelGameMode.h"
#include "VimbelHUD.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelSponsorPolicy.h"
#include "VimbelStreamSession.h"

namespace
{
    // Below these the player has not really moved (stick noise, a trigger at rest).
    constexpr float MoveInputThreshold = 1e-4f;
    constexpr float VerticalInputThreshold = 1e-8f;
    // Degrees per mouse movement unit.
    constexpr float MouseLookDegrees = 0.14f;
    // Degrees per second at full stick deflection.
    constexpr double StickYawRate = 140.0;
    // Pitch is slower than yaw: full deflection held for half a second tilts by 50 degrees but
    // turns by 70.
    constexpr double StickPitchRate = 100.0;
    // Stands in for the frame time in OnLookStick when there is no world to ask.
    constexpr float FallbackFrameSeconds = 1.f / 60.f;
    // With the modifier's default upper threshold of 1 the remaining travel is rescaled, so a
    // reading of 0.6 comes out as (0.6 - 0.2) / 0.8 = 0.5.
    constexpr float StickDeadZone = 0.2f;

    enum class EMod : uint8
    {
        // Must stay the zero value: a mapping row that names fewer than two modifiers leaves the
        // rest of its array zero-initialised, and the loop in BuildInputAssets skips those
        // entries.
        None,
        Swizzle,
        Negate,
        DeadZone,
    };

    // Gives null for None, so the caller filters None out before adding the result to a mapping.
    UInputModifier* MakeModifier(UObject* Outer, EMod Kind)
    {
        switch (Kind)
        {
        case EMod::Swizzle:
        {
            UInputModifierSwizzleAxis* Swizzle = NewObject<UInputModifierSwizzleAxis>(Outer);
            // Exchanges X and Y: a pressed key's (1, 0) becomes (0, 1).
            Swizzle->Order = EInputAxisSwizzle::YXZ;
            return Swizzle;
        }
        case EMod::Negate:
            return NewObject<UInputModifierNegate>(Outer);
        case EMod::None:
            break;
        case EMod::DeadZone:
        {
            UInputModifierDeadZone* DeadZone = NewObject<UInputModifierDeadZone>(Outer);
            DeadZone->LowerThreshold = StickDeadZone;
            return DeadZone;
        }
        }
        return nullptr;
    }
} // namespace

AVimbelPlayerController::AVimbelPlayerController()
{
    // The engine's defaults, stated because the game relies on them: no cursor, taps on.
    bShowMouseCursor = false;
    bEnableClickEvents = false;
    bEnableTouchEvents = true;
}

// Called from SetupInputComponent and BeginPlay, and only the first call builds. A second set of
// actions would leave the handlers bound to the old objects while the keys drove the new ones.
// Context can serve as the guard because nothing returns early between its creation and the last
// mapping.
void AVimbelPlayerController::BuildInputAssets()
{
    if (Context)
    {
        return;
    }

    auto MakeAction = [this](const TCHAR* Name, EInputActionValueType ValueType)
    {
        UInputAction* Action = NewObject<UInputAction>(this, FName(Name));
        // Has to agree with what the handler reads: OnMove takes an FVector2D from an Axis2D
        // action, OnVertical a float from an Axis1D one.
        Action->ValueType = ValueType;
        return Action;
    };
    IA_Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
    IA_Vertical = MakeAction(TEXT("IA_Vertical"), EInputActionValueType::Axis1D);
    IA_Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D);
    IA_LookStick = MakeAction(TEXT("IA_LookStick"), EInputActionValueType::Axis2D);
    IA_Action = MakeAction(TEXT("IA_Action"), EInputActionValueType::Boolean);
    IA_Escape = MakeAction(TEXT("IA_Escape"), EInputActionValueType::Boolean);
    IA_Restart = MakeAction(TEXT("IA_Restart"), EInputActionValueType::Boolean);

    Context = NewObject<UInputMappingContext>(this, FName(TEXT("IMC_Mosquito")));

    // One key bound to one action. The order of modifiers matters: S gives 1, Negate makes it -1
    // and Swizzle then moves it to (0, -1), which is backward.
    struct FMappingRow
    {
        UInputAction* Action;
        FKey Key;
        // Applied in this order; None ends the list.
        EMod Modifiers[2] = {EMod::None, EMod::None};
    };
    // The swizzle moves a key's value from X to Y: W and the sticks' Y axes go forward or up.
    const FMappingRow Rows[] = {
        {IA_Move, EKeys::W, {EMod::Swizzle}},
        {IA_Move, EKeys::S, {EMod::Negate, EMod::Swizzle}},
        {IA_Move, EKeys::D, {}},
        {IA_Move, EKeys::A, {EMod::Negate}},
        {IA_Move, EKeys::Gamepad_LeftX, {EMod::DeadZone}},
        {IA_Move, EKeys::Gamepad_LeftY, {EMod::DeadZone, EMod::Swizzle}},
        {IA_Vertical, EKeys::E, {}},
        {IA_Vertical, EKeys::Q, {EMod::Negate}},
        {IA_Vertical, EKeys::Gamepad_RightTriggerAxis, {}},
        {IA_Vertical, EKeys::Gamepad_LeftTriggerAxis, {EMod::Negate}},
        {IA_Look, EKeys::MouseX, {}},
        {IA_Look, EKeys::MouseY, {EMod::Swizzle}},
        {IA_LookStick, EKeys::Gamepad_RightX, {EMod::DeadZone}},
        {IA_LookStick, EKeys::Gamepad_RightY, {EMod::DeadZone, EMod::Swizzle}},
        {IA_Action, EKeys::SpaceBar, {}},
        {IA_Action, EKeys::Gamepad_FaceButton_Bottom, {}},
        {IA_Escape, EKeys::F, {}},
        {IA_Escape, EKeys::Gamepad_FaceButton_Right, {}},
        {IA_Restart, EKeys::R, {}},
        {IA_Restart, EKeys::Gamepad_Special_Right, {}},
    };
    for (const FMappingRow& Row : Rows)
    {
        // The reference points into the context's own array, which the next MapKey call may
        // reallocate, so it must not be kept beyond this pass of the loop.
        FEnhancedActionKeyMapping& Mapping = Context->MapKey(Row.Action, Row.Key);
        for (EMod Kind : Row.Modifiers)
        {
            if (Kind != EMod::None)
            {
                // A modifier object of its own for every use.
                Mapping.Modifiers.Add(MakeModifier(this, Kind));
            }
        }
    }
}

// Safe to repeat: bContextAdded is set only after success, so a call that comes before the local
// player or its subsystem exists leaves the work to a later one.
void AVimbelPlayerController::AddContextToSubsystem()
{
    if (bContextAdded || !Context)
    {
        return;
    }
    UEnhancedInputLocalPlayerSubsystem* Subsystem =
        ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
    if (!Subsystem)
    {
        return;
    }
    // The local player outlives a level reload: the previous level's context must go.
    Subsystem->ClearAllMappings();
    FModifyContextOptions Options;
    // A key still held from before, such as the restart key across a level reload, stays silent
    // until it is let go and so cannot fire again in the new level.
    Options.bIgnoreAllPressedKeysUntilRelease = true;
    Options.bForceImmediately = false;
    Options.bNotifyUserSettings = false;
    Subsystem->AddMappingContext(Context, 0, Options);
    bContextAdded = true;
}

void AVimbelPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    // The actions must exist before the bindings below, which take their pointers; this cannot
    // wait for BeginPlay.
    BuildInputAssets();

    UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(InputComponent);
    // With any other input component class nothing is bound, taps and clicks included.
    if (!Input)
    {
        return;
    }
    // Triggered repeats each frame while the input is held, and Completed reports the release. The
    // look actions need no Completed handler because they leave no value behind on the pawn.
    Input->BindAction(IA_Move, ETriggerEvent::Triggered, this, &AVimbelPlayerController::OnMove);
    Input->BindAction(IA_Move, ETriggerEvent::Completed, this, &AVimbelPlayerController::OnMoveStop);
    Input->BindAction(IA_Vertical, ETriggerEvent::Triggered, this, &AVimbelPlayerController::OnVertical);
    Input->BindAction(IA_Vertical, ETriggerEvent::Completed, this, &AVimbelPlayerController::OnVerticalStop);
    Input->BindAction(IA_Look, ETriggerEvent::Triggered, this, &AVimbelPlayerController::OnLook);
    Input->BindAction(IA_LookStick, ETriggerEvent::Triggered, this, &AVimbelPlayerController::OnLookStick);
    // Started fires once per press: holding a key gives one command.
    Input->BindAction(IA_Action, ETriggerEvent::Started, this, &AVimbelPlayerController::OnAction);
    Input->BindAction(IA_Escape, ETriggerEvent::Started, this, &AVimbelPlayerController::OnEscape);
    Input->BindAction(IA_Restart, ETriggerEvent::Started, this, &AVimbelPlayerController::OnRestart);
    // Taps and left clicks use the classic bindings of the same component.
    Input->BindTouch(IE_Pressed, this, &AVimbelPlayerController::OnTouchPressed);
    Input->BindKey(EKeys::LeftMouseButton, IE_Pressed, this, &AVimbelPlayerController::OnMousePressed);
}

void AVimbelPlayerController::BeginPlay()
{
    Super::BeginPlay();
    BuildInputAssets();
    AddContextToSubsystem();

    SetInputMode(FInputModeGameOnly());
    bShowMouseCursor = false;

    // A browser player's mouse must never be caught by the viewport.
    UWorld* World = GetWorld();
    UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
    // Has to follow SetInputMode, since applying the game-only mode sets the viewport's mouse lock
    // itself and would undo this.
    if (Viewport && UVimbelStreamSessionSubsystem::IsStreamSession())
    {
        Viewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
    }
}

void AVimbelPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    // Does nothing if the context is already in place.
    AddContextToSubsystem();
}

void AVimbelPlayerController::OnMove(const FInputActionValue& Value)
{
    const FVector2D Move = Value.Get<FVector2D>();
    // The threshold decides only whether this counts as activity; the pawn receives the value
    // unfiltered.
    if (FMath::Abs(Move.X) > double(MoveInputThreshold) || FMath::Abs(Move.Y) > double(MoveInputThreshold))
    {
        bHadInput = true;
    }
    if (AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn()))
    {
        Mosquito->MoveInput = Move;
    }
}

void AVimbelPlayerController::OnMoveStop(const FInputActionValue& Value)
{
    if (AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn()))
    {
        // Without this the last value would stay in MoveInput and the mosquito would fly on after
        // the key is released.
        Mosquito->MoveInput = FVector2D::ZeroVector;
    }
}

void AVimbelPlayerController::OnVertical(const FInputActionValue& Value)
{
    const float Vertical = Value.Get<float>();
    if (FMath::Abs(Vertical) > VerticalInputThreshold)
    {
        bHadInput = true;
    }
    if (AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn()))
    {
        Mosquito->VerticalInput = Vertical;
    }
}

void AVimbelPlayerController::OnVerticalStop(const FInputActionValue& Value)
{
    if (AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn()))
    {
        Mosquito->VerticalInput = 0.f;
    }
}

void AVimbelPlayerController::OnLook(const FInputActionValue& Value)
{
    if (AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn()))
    {
        // Mouse input is already a distance moved, so no frame time enters: 10 units turn the
        // camera by 1.4 degrees.
        Mosquito->AddLookInput(Value.Get<FVector2D>() * double(MouseLookDegrees));
    }
}

void AVimbelPlayerController::OnLookStick(const FInputActionValue& Value)
{
    AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn());
    if (!Mosquito)
    {
        return;
    }
    const UWorld* World = GetWorld();
    // A stick position is a rate, so it is scaled by the frame time to turn equally fast at any
    // frame rate. Half deflection to the side in a 1/60 s frame gives 0.5 * 140 / 60, about 1.17
    // degrees.
    const double DeltaSeconds = World ? double(World->GetDeltaSeconds()) : double(FallbackFrameSeconds);
    const FVector2D Stick = Value.Get<FVector2D>();
    Mosquito->AddLookInput(FVector2D(Stick.X * StickYawRate * DeltaSeconds, Stick.Y * StickPitchRate * DeltaSeconds));
}

void AVimbelPlayerController::OnAction(const FInputActionValue& Value)
{
    TriggerAction();
}

void AVimbelPlayerController::OnEscape(const FInputActionValue& Value)
{
    TriggerEscape();
}

void AVimbelPlayerController::OnRestart(const FInputActionValue& Value)
{
    RequestRestart();
}

void AVimbelPlayerController::TriggerAction()
{
    // Set before the pawn check, so the press counts as activity even with no mosquito possessed.
    bHadInput = true;
    AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn());
    if (!Mosquito)
    {
        return;
    }
    if (Mosquito->IsMatchOver())
    {
        RequestRestart();
        return;
    }
    Mosquito->DoAction();
}

void AVimbelPlayerController::TriggerEscape()
{
    bHadInput = true;
    AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn());
    if (!Mosquito)
    {
        return;
    }
    if (Mosquito->IsMatchOver())
    {
        RequestRestart();
        return;
    }
    Mosquito->DoEscape();
}

void AVimbelPlayerController::RequestRestart()
{
    const UWorld* World = GetWorld();
    // The cast gives null under a different game mode, and the request is then dropped.
    if (AVimbelGameMode* GameMode = World ? World->GetAuthGameMode<AVimbelGameMode>() : nullptr)
    {
        GameMode->RequestRestart();
    }
}

void AVimbelPlayerController::OnTouchPressed(ETouchIndex::Type FingerIndex, FVector Location)
{
    HandleHudTap(FVector2D(Location.X, Location.Y));
}

void AVimbelPlayerController::OnMousePressed()
{
    float X = 0.f;
    float Y = 0.f;
    // Without a known cursor position the click is dropped and does not count as activity.
    if (!GetMousePosition(X, Y))
    {
        return;
    }
    HandleHudTap(FVector2D(X, Y));
}

void AVimbelPlayerController::HandleHudTap(const FVector2D& ScreenPosition)
{
    bHadInput = true;
    const AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetPawn());
    if (!Mosquito)
    {
        return;
    }
    const AVimbelHUD* Hud = Cast<AVimbelHUD>(GetHUD());
    if (Mosquito->IsMatchOver())
    {
        // Tested before the restart, and returns, so that opening the sponsor's page leaves the
        // result screen up. With no HUD every tap after the match restarts.
        if (Hud && Hud->IsInsideSponsorCta(ScreenPosition))
        {
            FPlatformProcess::LaunchURL(VimbelSponsorPolicy::GetSponsorUrl(), nullptr, nullptr);
            return;
        }
        RequestRestart();
        return;
    }
    if (!Hud)
    {
        return;
    }
    // The action button is tested first and wins wherever the two areas overlap.
    if (Hud->IsInsideActionButton(ScreenPosition))
    {
        TriggerAction();
    }
    else if (Hud->IsInsideEscapeButton(ScreenPosition))
    {
        TriggerEscape();
    }
}
