/*
 * Builds actions and a mapping context in code, binds handlers to the actions and records what
 * arrives. BuildInputAssets is the shared step: both SetupInputComponent, which needs the actions
 * to bind, and BeginPlay, which needs the context to install, call it, and whichever comes first
 * does the work. Key values then pass through the mapping's modifiers into an action, and the
 * action's events reach the handlers, which update counters and last values for a test to read.
 */
#include "InputTestController.h"

#include "Engine/LocalPlayer.h"

namespace
{
    template <class T>
    T* AddModifier(ATestInputController* Owner, FEnhancedActionKeyMapping& Mapping)
    {
        // The controller is the outer of the modifier, and the mapping's array holds it. Modifiers
        // run in the order they are added here.
        T* Modifier = NewObject<T>(Owner);
        Mapping.Modifiers.Add(Modifier);
        return Modifier;
    }

    // The value type decides how many components survive the modifiers. Move needs Axis2D, since a
    // swizzle puts W's value into Y, which an Axis1D action would lose.
    UInputAction* MakeAction(ATestInputController* Owner, const TCHAR* Name, EInputActionValueType ValueType)
    {
        UInputAction* NewAction = NewObject<UInputAction>(Owner, FName(Name));
        NewAction->ValueType = ValueType;
        return NewAction;
    }
} // namespace

void ATestInputController::BeginPlay()
{
    Super::BeginPlay();
    BuildInputAssets();
    if (UEnhancedInputLocalPlayerSubsystem* Subsystem = GetInputSubsystem())
    {
        // Start from an empty subsystem, so that mappings added earlier for the same local player
        // cannot feed these actions.
        Subsystem->ClearAllMappings();
        FModifyContextOptions Options;
        // Keys already held when the context arrives stay silent until they are released, so a key
        // pressed earlier does not count as a new press.
        Options.bIgnoreAllPressedKeysUntilRelease = true;
        Subsystem->AddMappingContext(Context, 0, Options);
    }
}

// May return null, for instance for a controller without a local player; BeginPlay then leaves the
// context uninstalled.
UEnhancedInputLocalPlayerSubsystem* ATestInputController::GetInputSubsystem() const
{
    return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
}

void ATestInputController::BuildInputAssets()
{
    // A second call must not replace the actions: bindings made in SetupInputComponent refer to
    // the first set, and a context built from new ones would never reach them.
    if (Context)
    {
        return;
    }
    Move = MakeAction(this, TEXT("IA_Move"), EInputActionValueType::Axis2D);
    Vertical = MakeAction(this, TEXT("IA_Vertical"), EInputActionValueType::Axis1D);
    Look = MakeAction(this, TEXT("IA_Look"), EInputActionValueType::Axis2D);
    LookStick = MakeAction(this, TEXT("IA_LookStick"), EInputActionValueType::Axis2D);
    Action = MakeAction(this, TEXT("IA_Action"), EInputActionValueType::Boolean);
    Context = NewObject<UInputMappingContext>(this, FName(TEXT("IMC_Test")));

    // W reports 1 in X; the default YXZ swizzle moves it to Y, so forward is (0, 1).
    AddModifier<UInputModifierSwizzleAxis>(this, Context->MapKey(Move, EKeys::W));
    // S goes from (1, 0) through negate to (-1, 0) and through swizzle to (0, -1). The reference
    // is used up before the next MapKey call, which may grow the context's array and move its
    // mappings.
    FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
    AddModifier<UInputModifierNegate>(this, Back);
    AddModifier<UInputModifierSwizzleAxis>(this, Back);
    Context->MapKey(Move, EKeys::D);
    AddModifier<UInputModifierNegate>(this, Context->MapKey(Move, EKeys::A));
    AddModifier<UInputModifierDeadZone>(this, Context->MapKey(Move, EKeys::Gamepad_LeftX));
    // The dead zone runs while the stick value is still in X, then the swizzle carries the result
    // to Y.
    FEnhancedActionKeyMapping& StickForward = Context->MapKey(Move, EKeys::Gamepad_LeftY);
    AddModifier<UInputModifierDeadZone>(this, StickForward);
    AddModifier<UInputModifierSwizzleAxis>(this, StickForward);

    Context->MapKey(Vertical, EKeys::E);
    // Vertical has one axis, so a sign is enough: E and the right trigger push up to 1, Q and the
    // left trigger down to -1.
    AddModifier<UInputModifierNegate>(this, Context->MapKey(Vertical, EKeys::Q));
    Context->MapKey(Vertical, EKeys::Gamepad_RightTriggerAxis);
    AddModifier<UInputModifierNegate>(this, Context->MapKey(Vertical, EKeys::Gamepad_LeftTriggerAxis));

    Context->MapKey(Look, EKeys::MouseX);
    AddModifier<UInputModifierSwizzleAxis>(this, Context->MapKey(Look, EKeys::MouseY));
    // The stick has its own action, apart from the mouse, because a stick reports a held position
    // and the mouse a movement per frame.
    AddModifier<UInputModifierDeadZone>(this, Context->MapKey(LookStick, EKeys::Gamepad_RightX));
    FEnhancedActionKeyMapping& StickUp = Context->MapKey(LookStick, EKeys::Gamepad_RightY);
    AddModifier<UInputModifierDeadZone>(this, StickUp);
    AddModifier<UInputModifierSwizzleAxis>(this, StickUp);

    Context->MapKey(Action, EKeys::SpaceBar);
    Context->MapKey(Action, EKeys::Gamepad_FaceButton_Bottom);
}

void ATestInputController::SetupInputComponent()
{
    Super::SetupInputComponent();
    BuildInputAssets();
    // Without an enhanced input component nothing is bound, and the counters stay where they are.
    UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(InputComponent);
    if (!Enhanced)
    {
        return;
    }
    Enhanced->BindAction(Move, ETriggerEvent::Triggered, this, &ATestInputController::OnMove);
    Enhanced->BindAction(Move, ETriggerEvent::Completed, this, &ATestInputController::OnMoveStop);
    Enhanced->BindAction(Vertical, ETriggerEvent::Triggered, this, &ATestInputController::OnVertical);
    Enhanced->BindAction(Vertical, ETriggerEvent::Completed, this, &ATestInputController::OnVerticalStop);
    Enhanced->BindAction(Look, ETriggerEvent::Triggered, this, &ATestInputController::OnLook);
    Enhanced->BindAction(LookStick, ETriggerEvent::Triggered, this, &ATestInputController::OnLookStick);
    Enhanced->BindAction(Action, ETriggerEvent::Started, this, &ATestInputController::OnActionStarted);
    Enhanced->BindAction(Action, ETriggerEvent::Triggered, this, &ATestInputController::OnActionTriggered);
    Enhanced->BindAction(Action, ETriggerEvent::Completed, this, &ATestInputController::OnActionCompleted);
    Enhanced->BindTouch(IE_Pressed, this, &ATestInputController::OnTouchPressed);
    Enhanced->BindKey(EKeys::LeftMouseButton, IE_Pressed, this, &ATestInputController::OnMousePressed);
}

void ATestInputController::OnMove(const FInputActionValue& Value)
{
    LastMove = Value.Get<FVector2D>();
    ++MoveTriggered;
}

void ATestInputController::OnMoveStop(const FInputActionValue& Value)
{
    // Completed marks the return to rest, so the stored value is cleared here instead of being
    // read from the event.
    LastMove = FVector2D(0.0, 0.0);
    ++MoveCompleted;
}

void ATestInputController::OnVertical(const FInputActionValue& Value)
{
    LastVertical = Value.Get<float>();
    ++VerticalTriggered;
}

void ATestInputController::OnVerticalStop(const FInputActionValue& Value)
{
    LastVertical = 0.0f;
    ++VerticalCompleted;
}

void ATestInputController::OnLook(const FInputActionValue& Value)
{
    // Mouse values are movements, so they are summed over frames; the stick handler below
    // overwrites its value instead.
    LookSum += Value.Get<FVector2D>();
    ++LookTriggered;
}

void ATestInputController::OnLookStick(const FInputActionValue& Value)
{
    // No Completed handler is bound for this action, so the last deflection remains after the
    // stick is let go.
    LastLookStick = Value.Get<FVector2D>();
    ++LookStickTriggered;
}

void ATestInputController::OnActionStarted(const FInputActionValue& Value)
{
    ++ActionStarted;
}

void ATestInputController::OnActionTriggered(const FInputActionValue& Value)
{
    ++ActionTriggered;
}

void ATestInputController::OnActionCompleted()
{
    ++ActionCompleted;
}

void ATestInputController::OnMousePressed()
{
    ++Clicks;
}

void ATestInputController::OnTouchPressed(ETouchIndex::Type FingerIndex, FVector Location)
{
    // Both arrays grow together, so equal indices describe the same touch.
    TouchFingers.Add(FingerIndex);
    TouchLocations.Add(Location);
}
