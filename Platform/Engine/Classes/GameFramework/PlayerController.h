// APlayerController: the controller of a local player. The game mode's Login spawns
// it and hands it its ULocalPlayer (SetPlayer), which sets up input (InitInputSystem,
// SetupInputComponent) and its HUD (ClientSetHUD). Each frame the world ticks player
// controllers before every other actor: PlayerTick processes the player's input
// (ProcessPlayerInput, the input system's hook), then the controller's own Tick runs.
// SetInputMode applies an input mode to the game viewport (mouse lock and capture);
// without a viewport it only records the mode. GetMousePosition answers false when
// there is no viewport or the cursor is not over it.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "Engine/EngineBaseTypes.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class AHUD;
class UGameViewportClient;
class UInputComponent;
class ULocalPlayer;
class UPlayer;
class UPlayerInput;

// An input mode: how the viewport treats the mouse while it is in force.
struct FInputModeDataBase
{
    virtual ~FInputModeDataBase() = default;
    virtual void ApplyInputMode(UGameViewportClient& GameViewportClient) const = 0;
    virtual const TCHAR* GetDebugDisplayName() const = 0;
};

// Input goes to the game only; the mouse is locked to the viewport while captured.
struct FInputModeGameOnly : public FInputModeDataBase
{
    FInputModeGameOnly& SetConsumeCaptureMouseDown(bool bInConsumeCaptureMouseDown)
    {
        bConsumeCaptureMouseDown = bInConsumeCaptureMouseDown;
        return *this;
    }
    virtual void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
    virtual const TCHAR* GetDebugDisplayName() const override { return TEXT("GameOnly"); }

    bool bConsumeCaptureMouseDown = true;
};

// Input goes to the user interface only.
struct FInputModeUIOnly : public FInputModeDataBase
{
    FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
    virtual void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
    virtual const TCHAR* GetDebugDisplayName() const override { return TEXT("UIOnly"); }

    EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
};

// Input goes to the user interface first, then to the game.
struct FInputModeGameAndUI : public FInputModeDataBase
{
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
    FInputModeGameAndUI& SetHideCursorDuringCapture(bool bInHideCursorDuringCapture)
    {
        bHideCursorDuringCapture = bInHideCursorDuringCapture;
        return *this;
    }
    virtual void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
    virtual const TCHAR* GetDebugDisplayName() const override { return TEXT("GameAndUI"); }

    EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
    bool bHideCursorDuringCapture = true;
};

UCLASS(config = Game)
class ENGINE_API APlayerController : public AController
{
    GENERATED_BODY()

public:
    APlayerController();

    virtual void PostInitializeComponents() override;
    virtual void BeginPlay() override;
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    virtual bool IsLocalController() const override { return true; }

    // Links the controller to its player and sets up input. Called by the game mode's Login.
    virtual void SetPlayer(UPlayer* InPlayer);
    ULocalPlayer* GetLocalPlayer() const;

    // Input. SetupInputComponent creates InputComponent (of the class the input settings
    // name) when there is none; subclasses call Super first and then bind.
    virtual void SetupInputComponent();
    virtual void InitInputSystem();
    // Called each frame by the world before Tick: input first, then the controller's tick.
    virtual void PlayerTick(float DeltaTime);
    void TickPlayerInput(float DeltaSeconds, bool bGamePaused);
    // The input system's per-frame work: reads the devices into PlayerInput and runs the
    // bindings of the input component stack.
    virtual void ProcessPlayerInput(float DeltaTime, bool bGamePaused);
    // The components that receive input this frame, bottom first: the pawn's, the
    // controller's own, then the pushed ones (the last pushed on top). Fills InputStack
    // without freeing its capacity.
    virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
    void PushInputComponent(UInputComponent* Input);
    bool PopInputComponent(UInputComponent* Input);
    bool IsInputComponentInStack(const UInputComponent* Input) const;
    const TArray<TWeakObjectPtr<UInputComponent>>& GetInputComponentStack() const { return CurrentInputStack; }

    void SetInputMode(const FInputModeDataBase& InData);
    // The cursor's position in viewport pixels; false without a viewport or a cursor over it.
    bool GetMousePosition(float& LocationX, float& LocationY) const;
    void GetViewportSize(int32& SizeX, int32& SizeY) const;
    virtual void AddYawInput(float Val) { RotationInput.Yaw += Val; }
    virtual void AddPitchInput(float Val) { RotationInput.Pitch += Val; }
    virtual void AddRollInput(float Val) { RotationInput.Roll += Val; }

    // HUD.
    AHUD* GetHUD() const { return MyHUD; }
    template <class T>
    T* GetHUD() const
    {
        return Cast<T>(MyHUD);
    }
    // Replaces the HUD with a new one of NewHUDClass (none when null).
    void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);

    UPROPERTY()
    TObjectPtr<UPlayer> Player;

    UPROPERTY()
    TObjectPtr<AHUD> MyHUD;

    UPROPERTY()
    TObjectPtr<UPlayerInput> PlayerInput;

    // Look input gathered this frame by AddYawInput and friends.
    FRotator RotationInput;

    bool bShowMouseCursor = false;
    bool bEnableClickEvents = false;
    bool bEnableTouchEvents = true;
    bool bEnableMouseOverEvents = false;
    bool bEnableTouchOverEvents = false;

protected:
    virtual void OnPossess(APawn* InPawn) override;
    virtual void OnUnPossess() override;
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

    // The stack the input system walks, top (last) first; weak so a gone component drops out.
    TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
    // Reused every frame by ProcessPlayerInput so input processing does not allocate.
    TArray<UInputComponent*> InputStackScratch;
};
