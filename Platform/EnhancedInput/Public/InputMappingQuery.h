// Answers to "what is mapped where" questions about the active mapping contexts.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class UInputAction;

enum class EMappingQueryResult : uint8
{
    // The query could not run (no player input yet, or a bad argument).
    Error_InputContextNotInActiveContexts,
    Error_InvalidAction,
    // The key is free to map.
    MappingAvailable,
    // The key is already mapped in an active context.
    NotMappable,
};

enum class EMappingQueryIssue : uint8
{
    NoIssue = 0,
    ReservedByAction = 1 << 0,
    HidesExistingMapping = 1 << 1,
    HiddenByExistingMapping = 1 << 2,
};
ENUM_CLASS_FLAGS(EMappingQueryIssue)

struct FMappingQueryIssue
{
    EMappingQueryIssue Issue = EMappingQueryIssue::NoIssue;
    // The action that already uses the key, when there is one.
    const UInputAction* BlockingAction = nullptr;
    int32 BlockingContextPriority = 0;
};
