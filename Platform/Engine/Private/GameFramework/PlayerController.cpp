/*
 * Connects a player to a pawn, a HUD and the viewport, and turns a frame's input into control
 * rotation. SetPlayer creates the input objects, and without a player input object
 * ProcessPlayerInput returns at once. TickActor leads through PlayerTick to BuildInputStack, whose
 * list the player input object walks from its end to call the bound handlers. Rotation gathered in
 * RotationInput is applied after that, in the same tick. Input modes are small data objects that
 * SetInputMode applies to the world's viewport.
 */
#include "GameFramework/PlayerController.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerInput.h"

DEFINE_LOG_CATEGORY_STATIC(LogPlayerController, Log, All);

void FInputModeGameOnly::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
    GameViewportClient.SetIgnoreInput(false);
    GameViewportClient.SetHideCursorDuringCapture(true);
    GameViewportClient.SetMouseLockMode(EMouseLockMode::LockOnCapture);
    // With the flag set, the click that captures the mouse is swallowed; otherwise the game
    // receives that click as well.
    GameViewportClient.SetMouseCaptureMode(bConsumeCaptureMouseDown
                                               ? EMouseCaptureMode::CapturePermanently
                                               : EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
}

void FInputModeUIOnly::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
    GameViewportClient.SetIgnoreInput(true);
    GameViewportClient.SetMouseLockMode(MouseLockMode);
    GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
}

void FInputModeGameAndUI::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
    GameViewportClient.SetIgnoreInput(false);
    GameViewportClient.SetMouseLockMode(MouseLockMode);
    GameViewportClient.SetHideCursorDuringCapture(bHideCursorDuringCapture);
    GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::CaptureDuringMouseDown);
}

APlayerController::APlayerController()
{
    bIsPlayerController = true;
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickGroup = TG_PrePhysics;
    // BuildInputStack refills this array on each input tick, so reserving room once spares
    // repeated allocations for up to eight components.
    InputStackScratch.Reserve(8);
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
}

void APlayerController::BeginPlay()
{
    Super::BeginPlay();
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed && MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    // A null player is refused before anything changes, so the current player and its link back
    // stay as they were.
    if (!InPlayer)
    {
        UE_LOG(LogPlayerController, Warning, TEXT("SetPlayer: %s was given no player."), *GetName());
        return;
    }
    Player = InPlayer;
    InPlayer->PlayerController = this;
    // A second player reuses the input objects, as both are created only when missing.
    InitInputSystem();
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(Player);
}

void APlayerController::SetupInputComponent()
{
    if (!InputComponent)
    {
        UClass* InputClass = UInputSettings::GetDefaultInputComponentClass();
        if (InputClass)
        {
            InputComponent = NewObject<UInputComponent>(this, InputClass, FName(TEXT("PC_InputComponent0")));
        }
        if (InputComponent && GetWorld())
        {
            InputComponent->RegisterComponent();
        }
    }
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    if (!IsActorBeingDestroyed())
    {
        PlayerTick(DeltaTime);
    }
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::PlayerTick(float DeltaTime)
{
    TickPlayerInput(DeltaTime, false);
    if (!RotationInput.IsZero())
    {
        // Runs after the handlers, so rotation they add counts this frame; clearing it below keeps
        // it from being added again next frame.
        SetControlRotation(GetControlRotation() + RotationInput);
        RotationInput = FRotator(0.0, 0.0, 0.0);
    }
}

void APlayerController::TickPlayerInput(float DeltaSeconds, bool bGamePaused)
{
    ProcessPlayerInput(DeltaSeconds, bGamePaused);
}

void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
    InputStack.Reset();
    // The list runs from lowest to highest priority. With the pawn's component P, the controller's
    // C, and A then B pushed, it is P, C, A, B, and input reaches them as B, A, C, P.
    APawn* ControlledPawn = GetPawn();
    if (ControlledPawn && ControlledPawn->InputComponent)
    {
        InputStack.Add(ControlledPawn->InputComponent);
    }
    if (InputComponent)
    {
        InputStack.Add(InputComponent);
    }
    for (const TWeakObjectPtr<UInputComponent>& Pushed : CurrentInputStack)
    {
        // Pushed components are held weakly, so one destroyed since its push is skipped here.
        if (UInputComponent* Component = Pushed.Get())
        {
            InputStack.Add(Component);
        }
    }
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!Input)
    {
        return;
    }
    // Removing it first keeps one entry per component and moves a component pushed again to the
    // top.
    PopInputComponent(Input);
    CurrentInputStack.Add(Input);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
    const int32 Before = CurrentInputStack.Num();
    CurrentInputStack.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& Entry)
                                { return Entry.Get() == Input || !Entry.IsValid(); });
    return CurrentInputStack.Num() != Before;
}

bool APlayerController::IsInputComponentInStack(const UInputComponent* Input) const
{
    // Searches the pushed components only; the controller's own and the pawn's join in
    // BuildInputStack and are not found here unless pushed as well.
    for (const TWeakObjectPtr<UInputComponent>& Entry : CurrentInputStack)
    {
        if (Entry.Get() == Input)
        {
            return true;
        }
    }
    return false;
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
    UWorld* World = GetWorld();
    if (UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr)
    {
        InData.ApplyInputMode(*Viewport);
    }
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
    const ULocalPlayer* LocalPlayer = GetLocalPlayer();
    FVector2D Position;
    // Without a viewport the cursor the device layer gave the player input answers.
    const bool bHasPosition = LocalPlayer && LocalPlayer->ViewportClient
                                  ? LocalPlayer->ViewportClient->GetMousePosition(Position)
                                  : PlayerInput && PlayerInput->GetMousePosition(Position);
    // On failure the caller's variables keep their values.
    if (!bHasPosition)
    {
        return false;
    }
    LocationX = static_cast<float>(Position.X);
    LocationY = static_cast<float>(Position.Y);
    return true;
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    SizeX = 0;
    SizeY = 0;
    const ULocalPlayer* LocalPlayer = GetLocalPlayer();
    if (LocalPlayer && LocalPlayer->ViewportClient)
    {
        FVector2D Size;
        LocalPlayer->ViewportClient->GetViewportSize(Size);
        SizeX = static_cast<int32>(Size.X);
        SizeY = static_cast<int32>(Size.Y);
    }
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
    // The old HUD goes first, even when the new class is null, so a null class just removes the
    // HUD.
    if (MyHUD)
    {
        MyHUD->Destroy();
        MyHUD = nullptr;
    }
    UWorld* World = GetWorld();
    UClass* HUDClass = NewHUDClass.Get();
    if (!World || !HUDClass)
    {
        return;
    }
    FActorSpawnParameters SpawnInfo;
    // AHUD casts its owner to find PlayerOwner, so without this GetOwningPawn would return null.
    SpawnInfo.Owner = this;
    SpawnInfo.Instigator = GetInstigator();
    MyHUD = World->SpawnActor<AHUD>(HUDClass, SpawnInfo);
}

void APlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    // The restart reads the pawn's Controller, so it comes after the base class has handled the
    // possession.
    InPawn->PawnClientRestart();
}

void APlayerController::OnUnPossess()
{
    Super::OnUnPossess();
}
