/*
 * Links an actor to the controller that steers it. BeginPlay can ask a player controller to
 * possess the pawn; PossessedBy and UnPossessed keep the owner and Controller in step, and
 * PawnClientRestart builds the input component. Movement requests add up in ControlInputVector
 * until ConsumeMovementInputVector takes them, while pitch, yaw and roll go straight to the player
 * controller.
 */
#include "GameFramework/Pawn.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"

APawn::APawn()
{
    ControlInputVector = FVector(0.0, 0.0, 0.0);
}

void APawn::BeginPlay()
{
    Super::BeginPlay();
    if (AutoPossessPlayer == EAutoReceiveInput::Disabled || Controller)
    {
        return;
    }
    UWorld* World = GetWorld();
    // Player0 gives 0 and Player1 gives 1, the place in the world's controller list that the loop
    // below counts to.
    const int32 PlayerIndex = static_cast<int32>(AutoPossessPlayer) - static_cast<int32>(EAutoReceiveInput::Player0);
    if (!World || PlayerIndex < 0)
    {
        return;
    }
    int32 Index = 0;
    for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It, ++Index)
    {
        if (Index == PlayerIndex)
        {
            if (APlayerController* PC = (*It).Get())
            {
                PC->Possess(this);
            }
            return;
        }
    }
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed)
    {
        DetachFromControllerPendingDestroy();
    }
    Super::EndPlay(EndPlayReason);
}

FVector APawn::GetVelocity() const
{
    return Super::GetVelocity();
}

void APawn::PossessedBy(AController* NewController)
{
    SetOwner(NewController);
    Controller = NewController;
}

void APawn::UnPossessed()
{
    SetOwner(nullptr);
    Controller = nullptr;
}

void APawn::Restart()
{
    // Taking the vector and dropping it clears movement gathered before the restart.
    ConsumeMovementInputVector();
}

void APawn::PawnClientRestart()
{
    Restart();
    APlayerController* PC = Cast<APlayerController>(Controller);
    // An input component that already exists is kept, so possessing the pawn again does not bind
    // its handlers twice.
    if (PC && PC->IsLocalController() && !InputComponent)
    {
        InputComponent = CreatePlayerInputComponent();
        if (InputComponent)
        {
            SetupPlayerInputComponent(InputComponent);
            InputComponent->RegisterComponent();
        }
    }
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
    UClass* InputClass = UInputSettings::GetDefaultInputComponentClass();
    return InputClass ? NewObject<UInputComponent>(this, InputClass, FName(TEXT("PawnInputComponent0"))) : nullptr;
}

void APawn::DetachFromControllerPendingDestroy()
{
    // The controller may have moved on to another pawn, and UnPossess would then release the wrong
    // one.
    if (Controller && Controller->GetPawn() == this)
    {
        Controller->UnPossess();
    }
    Controller = nullptr;
}

APlayerController* APawn::GetLocalViewingPlayerController() const
{
    return Cast<APlayerController>(Controller);
}

bool APawn::IsPlayerControlled() const
{
    return Controller && Controller->IsPlayerController();
}

bool APawn::IsLocallyControlled() const
{
    return Controller && Controller->IsLocalController();
}

// Without a controller this gives a zero rotation, whereas GetViewRotation falls back to the
// actor's own.
FRotator APawn::GetControlRotation() const
{
    return Controller ? Controller->GetControlRotation() : FRotator(0.0, 0.0, 0.0);
}

FRotator APawn::GetViewRotation() const
{
    return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    // The scale is not clamped: two calls along the same unit direction with 1.0 and 0.5 add a
    // length of 1.5.
    ControlInputVector += WorldDirection * double(ScaleValue);
}

FVector APawn::ConsumeMovementInputVector()
{
    const FVector Consumed = ControlInputVector;
    ControlInputVector = FVector(0.0, 0.0, 0.0);
    return Consumed;
}

void APawn::AddControllerPitchInput(float Val)
{
    // The cast fails for a null or non-player controller, and the input is then dropped.
    if (APlayerController* PC = Cast<APlayerController>(Controller); PC && Val != 0.0f)
    {
        PC->AddPitchInput(Val);
    }
}

void APawn::AddControllerYawInput(float Val)
{
    if (APlayerController* PC = Cast<APlayerController>(Controller); PC && Val != 0.0f)
    {
        PC->AddYawInput(Val);
    }
}

void APawn::AddControllerRollInput(float Val)
{
    if (APlayerController* PC = Cast<APlayerController>(Controller); PC && Val != 0.0f)
    {
        PC->AddRollInput(Val);
    }
}
