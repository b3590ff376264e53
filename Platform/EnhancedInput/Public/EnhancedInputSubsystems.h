// UEnhancedInputLocalPlayerSubsystem: switches a local player's mapping contexts on
// and off. It exists for every local player and outlives level loads with it, so the
// contexts a previous level's controller added stay until removed (ClearAllMappings).
// Higher priority contexts take their keys first; adding a context that is already
// active only changes its priority. Every change requests a rebuild of the mappings
// that the player's UEnhancedPlayerInput evaluates (see FModifyContextOptions for
// when it runs). Until the player has a controller with an Enhanced player input the
// contexts are only recorded. Contexts added here are kept alive by the subsystem.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "EnhancedInputSubsystemInterface.h"
#include "InputActionValue.h"
#include "InputMappingQuery.h"
#include "EnhancedInputSubsystems.generated.h"

class UEnhancedPlayerInput;
class UInputAction;
class UInputMappingContext;
class UInputModifier;
class UInputTrigger;

UCLASS()
class ENHANCEDINPUT_API UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
    GENERATED_BODY()

public:
    // The Enhanced player input of the player's current controller, or null.
    UEnhancedPlayerInput* GetPlayerInput() const;

    // A null context is logged and ignored.
    void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                           const FModifyContextOptions& Options = FModifyContextOptions());
    void RemoveMappingContext(const UInputMappingContext* MappingContext,
                              const FModifyContextOptions& Options = FModifyContextOptions());
    // Removes every context.
    void ClearAllMappings();
    bool HasMappingContext(const UInputMappingContext* MappingContext) const;
    bool HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const;

    void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions(),
                                       EInputMappingRebuildType RebuildType = EInputMappingRebuildType::Rebuild);
    // Runs a requested rebuild into PlayerInput; also rebuilds when PlayerInput is not
    // the one last rebuilt (a new controller after a level load). The player input
    // calls it at the start of each processed frame.
    void ApplyPendingRebuild(UEnhancedPlayerInput* PlayerInput);

    // The keys the active contexts map to the action, in priority order.
    TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;
    // Whether Key is free for Action among the active contexts; what blocks it goes to OutIssues.
    EMappingQueryResult QueryMapKeyInActiveContextSet(const UInputAction* Action, FKey Key,
                                                      TArray<FMappingQueryIssue>& OutIssues) const;

    // See UEnhancedPlayerInput::InjectInputForAction; ignored without a player input.
    void InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
                              const TArray<UInputModifier*>& Modifiers = {},
                              const TArray<UInputTrigger*>& Triggers = {});

private:
    void RebuildControlMappings(UEnhancedPlayerInput& PlayerInput);
    int32 FindContextIndex(const UInputMappingContext* MappingContext) const;

    // Parallel lists: the active contexts in the order they were added, and their priorities.
    UPROPERTY()
    TArray<TObjectPtr<const UInputMappingContext>> AppliedContexts;
    TArray<int32> AppliedPriorities;

    TWeakObjectPtr<UEnhancedPlayerInput> LastRebuiltPlayerInput;
    bool bMappingRebuildPending = false;
    // Keys held when a change that ignores pressed keys was asked for.
    TArray<FKey> KeysHeldAtRequest;
    // A change asked to ignore pressed keys before there was a player input to ask.
    bool bTakeHeldKeysAtRebuild = false;
    // A change merged into the pending rebuild asked to keep pressed keys working.
    bool bKeepPressedKeysOnRebuild = false;
};
