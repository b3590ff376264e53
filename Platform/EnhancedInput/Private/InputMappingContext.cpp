/*
 * Edits a context's list of key mappings, where one action may have several keys and one key
 * several actions.
 */
#include "InputMappingContext.h"

#include "EnhancedInputModule.h"
#include "InputAction.h"

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
    if (!Action)
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("%s: MapKey of \"%s\" without an action; the mapping never fires"),
               *GetName(), *ToKey.ToString());
    }
    if (!ToKey.IsValid())
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("%s: MapKey with unknown key \"%s\"; the mapping never fires"),
               *GetName(), *ToKey.ToString());
    }
    // Added even after a warning, and without a duplicate check. The reference points into the
    // array, so finish using it before the next MapKey or unmap call, which can move the elements.
    return Mappings[Mappings.Emplace(Action, ToKey)];
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
    // Removes every duplicate of the pair, whatever its modifiers and triggers.
    Mappings.RemoveAll([Action, &Key](const FEnhancedActionKeyMapping& Mapping)
                       { return Mapping.Action == Action && Mapping.Key == Key; });
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
    Mappings.RemoveAll([Action](const FEnhancedActionKeyMapping& Mapping) { return Mapping.Action == Action; });
}

void UInputMappingContext::UnmapAll()
{
    Mappings.Reset();
}
