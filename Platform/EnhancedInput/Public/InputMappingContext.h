// UInputMappingContext: a set of key mappings that is switched on and off as a whole
// (AddMappingContext on the local player's Enhanced Input subsystem). Mappings keep
// the order they were made in; one key may be mapped to several actions and one action
// to several keys. Changes to a context that is already active take effect at the next
// rebuild of the active contexts (RequestRebuildControlMappings).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "EnhancedActionKeyMapping.h"
#include "InputMappingContext.generated.h"

class UInputAction;

UCLASS(BlueprintType)
class ENHANCEDINPUT_API UInputMappingContext : public UObject
{
    GENERATED_BODY()

public:
    const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
    FEnhancedActionKeyMapping& GetMapping(int32 Index) { return Mappings[Index]; }

    // Adds a mapping and returns it, so modifiers and triggers can be appended. The
    // reference is only good until the next change to this context. A null action or
    // an invalid key is logged; the mapping is still made (and never fires).
    FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
    // Removes every mapping of that action to that key.
    void UnmapKey(const UInputAction* Action, FKey Key);
    void UnmapAllKeysFromAction(const UInputAction* Action);
    void UnmapAll();

protected:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Mappings)
    TArray<FEnhancedActionKeyMapping> Mappings;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Description)
    FText ContextDescription;
};
