// UInputSettings: the project's input configuration ([/Script/Engine.InputSettings] of
// the input ini, falling back to the engine ini). DefaultInputComponentClass and
// DefaultPlayerInputClass name classes by path ("/Script/EnhancedInput.EnhancedInputComponent");
// a class that is unset or not found falls back to the engine's UInputComponent /
// UPlayerInput (a found but unsuitable one is logged).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "InputSettings.generated.h"

class UInputComponent;
class UPlayerInput;

UCLASS(config = Input, defaultconfig)
class ENGINE_API UInputSettings : public UObject
{
    GENERATED_BODY()

public:
    UInputSettings();

    static UInputSettings* GetInputSettings();
    static TSubclassOf<UInputComponent> GetDefaultInputComponentClass();
    static TSubclassOf<UPlayerInput> GetDefaultPlayerInputClass();

    // Reads the configuration again (after GConfig changed).
    void ReloadConfig();

private:
    void LoadFromConfig();

    FString DefaultInputComponentClassName;
    FString DefaultPlayerInputClassName;
    // Classes are never collected, so plain pointers are safe here.
    UClass* ResolvedInputComponentClass = nullptr;
    UClass* ResolvedPlayerInputClass = nullptr;
    bool bLoaded = false;
};
