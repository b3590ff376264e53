/*
 * Holds the mapping contexts applied for one local player and turns them into the flat list of key
 * mappings that UEnhancedPlayerInput evaluates. Adding, removing or clearing contexts changes two
 * parallel arrays, contexts and priorities, and then requests a rebuild. Requests made before the
 * rebuild are merged into one. It runs at once when forced and a player input exists, otherwise
 * when UEnhancedPlayerInput::EvaluateInputDelegates calls ApplyPendingRebuild. The key queries
 * read the list from the last rebuild, so they do not show a change that is still pending.
 */
#include "EnhancedInputSubsystems.h"

#include "EnhancedInputModule.h"
#include "EnhancedPlayerInput.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputMappingContext.h"

UEnhancedPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
    const ULocalPlayer* LocalPlayer = GetLocalPlayer();
    const APlayerController* Controller = LocalPlayer ? LocalPlayer->PlayerController.Get() : nullptr;
    return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput) : nullptr;
}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                                                           const FModifyContextOptions& Options)
{
    if (!MappingContext)
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("AddMappingContext without a context; ignored"));
        return;
    }
    const int32 Index = FindContextIndex(MappingContext);
    if (Index == INDEX_NONE)
    {
        // Both arrays must grow and shrink together, as the shared index is the only link between
        // a context and its priority.
        AppliedContexts.Add(MappingContext);
        AppliedPriorities.Add(Priority);
    }
    else
    {
        // Adding a context again just changes its priority; its place among equal priorities
        // stays.
        AppliedPriorities[Index] = Priority;
    }
    RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext,
                                                              const FModifyContextOptions& Options)
{
    const int32 Index = FindContextIndex(MappingContext);
    if (Index == INDEX_NONE)
    {
        return;
    }
    AppliedContexts.RemoveAt(Index);
    AppliedPriorities.RemoveAt(Index);
    RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings()
{
    AppliedContexts.Reset();
    AppliedPriorities.Reset();
    RequestRebuildControlMappings();
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
    return FindContextIndex(MappingContext) != INDEX_NONE;
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext,
                                                           int32& OutFoundPriority) const
{
    const int32 Index = FindContextIndex(MappingContext);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    OutFoundPriority = AppliedPriorities[Index];
    return true;
}

void UEnhancedInputLocalPlayerSubsystem::RequestRebuildControlMappings(const FModifyContextOptions& Options,
                                                                       EInputMappingRebuildType RebuildType)
{
    if (RebuildType == EInputMappingRebuildType::None)
    {
        return;
    }
    bMappingRebuildPending = true;
    UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    if (!Options.bIgnoreAllPressedKeysUntilRelease)
    {
        // Merged requests ignore held keys only when every one of them asks to.
        bKeepPressedKeysOnRebuild = true;
        // Dropping the keys gathered so far and setting the flag makes the order of requests
        // irrelevant: ignore then keep, or keep then ignore, both leave held keys working.
        KeysHeldAtRequest.Reset();
        bTakeHeldKeysAtRebuild = false;
    }
    else if (!bKeepPressedKeysOnRebuild)
    {
        // Taken now: a key pressed after this call and before the rebuild is a fresh press.
        if (PlayerInput)
        {
            PlayerInput->GetHeldKeys(KeysHeldAtRequest);
        }
        else
        {
            // There is no key state to read yet, so the rebuild itself takes the held keys.
            bTakeHeldKeysAtRebuild = true;
        }
    }
    // Without a player input even a forced request stays pending, and the next ApplyPendingRebuild
    // serves it.
    if (Options.bForceImmediately || RebuildType == EInputMappingRebuildType::RebuildWithFlush)
    {
        if (PlayerInput)
        {
            if (RebuildType == EInputMappingRebuildType::RebuildWithFlush)
            {
                // Held keys were recorded above, before the flush; SetEnhancedActionMappings
                // checks again whether each is still held.
                PlayerInput->FlushPressedKeys();
            }
            RebuildControlMappings(*PlayerInput);
        }
    }
}

void UEnhancedInputLocalPlayerSubsystem::ApplyPendingRebuild(UEnhancedPlayerInput* PlayerInput)
{
    if (!PlayerInput)
    {
        return;
    }
    // A different player input object may lack these mappings, so it gets them even when no
    // request is pending.
    if (bMappingRebuildPending || LastRebuiltPlayerInput.Get() != PlayerInput)
    {
        RebuildControlMappings(*PlayerInput);
    }
}

void UEnhancedInputLocalPlayerSubsystem::RebuildControlMappings(UEnhancedPlayerInput& PlayerInput)
{
    // Highest priority first; equal priorities keep the order they were added in.
    TArray<int32> Order;
    Order.Reserve(AppliedContexts.Num());
    for (int32 Index = 0; Index < AppliedContexts.Num(); ++Index)
    {
        Order.Add(Index);
    }
    // Priorities 0, 5, 5 give the order 1, 2, 0. An unstable sort could swap the two fives and so
    // change which context takes a shared key.
    Order.StableSort([this](int32 A, int32 B) { return AppliedPriorities[A] > AppliedPriorities[B]; });

    TArray<FEnhancedActionKeyMapping> NewMappings;
    TArray<FKey> TakenKeys;
    TArray<FKey> ContextKeys;
    for (const int32 Index : Order)
    {
        const UInputMappingContext* Context = AppliedContexts[Index];
        if (!Context)
        {
            continue;
        }
        ContextKeys.Reset();
        for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
        {
            // TakenKeys holds only keys consumed by contexts already finished, so a higher
            // priority context hides a key from the lower ones.
            if (!Mapping.Action || TakenKeys.Contains(Mapping.Key))
            {
                continue;
            }
            NewMappings.Add(Mapping);
            if (Mapping.Action->bConsumeInput)
            {
                // Collected apart until the context ends, so that two actions of one context can
                // share a key: with two actions on the space bar, both mappings are kept even if
                // the first one consumes it.
                ContextKeys.AddUnique(Mapping.Key);
            }
        }
        TakenKeys.Append(ContextKeys);
    }

    if (bTakeHeldKeysAtRebuild)
    {
        PlayerInput.GetHeldKeys(KeysHeldAtRequest);
    }
    PlayerInput.SetEnhancedActionMappings(std::move(NewMappings), KeysHeldAtRequest);
    LastRebuiltPlayerInput = &PlayerInput;
    // The merge state starts over only after the mappings are handed over, so the next request is
    // judged on its own.
    bMappingRebuildPending = false;
    bTakeHeldKeysAtRebuild = false;
    bKeepPressedKeysOnRebuild = false;
    KeysHeldAtRequest.Reset();
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
    TArray<FKey> Keys;
    if (const UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
    {
        for (const FEnhancedActionKeyMapping& Mapping : PlayerInput->GetEnhancedActionMappings())
        {
            if (Action && Mapping.Action == Action)
            {
                Keys.AddUnique(Mapping.Key);
            }
        }
    }
    return Keys;
}

EMappingQueryResult
UEnhancedInputLocalPlayerSubsystem::QueryMapKeyInActiveContextSet(const UInputAction* Action, FKey Key,
                                                                  TArray<FMappingQueryIssue>& OutIssues) const
{
    // Reports one issue for each active mapping that binds Key to another action; a mapping of Key
    // to Action itself is no conflict. OutIssues is also empty on the two error returns, so an
    // empty list alone does not mean the key is free.
    OutIssues.Reset();
    if (!Action)
    {
        return EMappingQueryResult::Error_InvalidAction;
    }
    const UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
    if (!PlayerInput)
    {
        return EMappingQueryResult::Error_InputContextNotInActiveContexts;
    }
    for (const FEnhancedActionKeyMapping& Mapping : PlayerInput->GetEnhancedActionMappings())
    {
        if (Mapping.Key == Key && Mapping.Action && Mapping.Action != Action)
        {
            FMappingQueryIssue& Issue = OutIssues.Emplace_GetRef();
            Issue.Issue = EMappingQueryIssue::HiddenByExistingMapping;
            Issue.BlockingAction = Mapping.Action;
        }
    }
    return OutIssues.IsEmpty() ? EMappingQueryResult::MappingAvailable : EMappingQueryResult::NotMappable;
}

void UEnhancedInputLocalPlayerSubsystem::InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
                                                              const TArray<UInputModifier*>& Modifiers,
                                                              const TArray<UInputTrigger*>& Triggers)
{
    if (UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
    {
        PlayerInput->InjectInputForAction(Action, RawValue, Modifiers, Triggers);
    }
}

int32 UEnhancedInputLocalPlayerSubsystem::FindContextIndex(const UInputMappingContext* MappingContext) const
{
    // Refusing null here keeps it from matching an entry that holds null, which
    // RebuildControlMappings allows for.
    if (!MappingContext)
    {
        return INDEX_NONE;
    }
    return AppliedContexts.IndexOfByPredicate([MappingContext](const TObjectPtr<const UInputMappingContext>& Context)
                                              { return Context == MappingContext; });
}
