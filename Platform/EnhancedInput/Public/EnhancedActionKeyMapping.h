// FEnhancedActionKeyMapping: one key mapped onto one action inside a mapping context,
// with the modifiers (run in list order on the key's raw value) and triggers of that
// mapping alone. The lists may be appended to after MapKey; the objects in them are
// kept alive by the mapping (and so by its context). The player input works on its own
// copies of a context's mappings, made when the active contexts are rebuilt.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectPtr.h"
#include "EnhancedActionKeyMapping.generated.h"

class UInputAction;
class UInputModifier;
class UInputTrigger;

USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FEnhancedActionKeyMapping
{
    GENERATED_BODY()

public:
    FEnhancedActionKeyMapping(const UInputAction* InAction = nullptr, const FKey InKey = FKey())
        : Action(InAction), Key(InKey)
    {
    }

    // An action without triggers on the mapping uses the action's (or the implicit default).
    UPROPERTY(EditAnywhere, Instanced, BlueprintReadWrite, Category = Input)
    TArray<TObjectPtr<UInputTrigger>> Triggers;

    UPROPERTY(EditAnywhere, Instanced, BlueprintReadWrite, Category = Input)
    TArray<TObjectPtr<UInputModifier>> Modifiers;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Input)
    TObjectPtr<const UInputAction> Action;

    FKey Key;

    bool operator==(const FEnhancedActionKeyMapping& Other) const
    {
        return Action == Other.Action && Key == Other.Key && Triggers == Other.Triggers && Modifiers == Other.Modifiers;
    }

private:
    friend class UEnhancedPlayerInput;

    // Set on the player input's copy while a key held at the rebuild is not yet released.
    bool bShouldBeIgnored = false;
};
