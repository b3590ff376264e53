// The player controller's link to the input system: the player input object and the
// per-frame processing of the input stack.
#include "Components/InputComponent.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"

void APlayerController::InitInputSystem()
{
    if (!PlayerInput)
    {
        UClass* PlayerInputClass = UInputSettings::GetDefaultPlayerInputClass();
        if (PlayerInputClass)
        {
            PlayerInput = NewObject<UPlayerInput>(this, PlayerInputClass);
        }
    }
    SetupInputComponent();
}

void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
    if (!PlayerInput)
    {
        return;
    }
    BuildInputStack(InputStackScratch);
    PlayerInput->ProcessInputStack(InputStackScratch, DeltaTime, bGamePaused);
    InputStackScratch.Reset();
}
