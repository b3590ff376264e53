/*
 * Decides which classes player input objects and input components are created from, as named in
 * the config files. The first call to GetInputSettings loads the names into the class default
 * object, and ResolveClass turns them into classes there and then. The two static getters hand out
 * these stored results, so a config change has no effect until ReloadConfig runs.
 */
#include "GameFramework/InputSettings.h"
#include "Components/InputComponent.h"
#include "GameFramework/PlayerInput.h"
#include "Misc/ConfigCacheIni.h"

DEFINE_LOG_CATEGORY_STATIC(LogInputSettings, Log, All);

namespace
{
    const TCHAR* const InputSettingsSection = TEXT("/Script/Engine.InputSettings");

    // The class a setting names, or Fallback (with a log line when a name was given but is no use).
    UClass* ResolveClass(const FString& ClassName, UClass* RequiredBase, const TCHAR* SettingName)
    {
        if (ClassName.IsEmpty())
        {
            UE_LOG(LogInputSettings, Log, TEXT("%s is not set; using %s."), SettingName, *RequiredBase->GetName());
            return RequiredBase;
        }
        // FindObject finds classes already in memory and loads nothing, so a class that is not
        // loaded yet ends in the fallback.
        UClass* Found = FindObject<UClass>(nullptr, *ClassName);
        if (!Found)
        {
            UE_LOG(LogInputSettings, Warning, TEXT("%s=%s names no known class; using %s."), SettingName, *ClassName,
                   *RequiredBase->GetName());
            return RequiredBase;
        }
        // IsChildOf accepts the base itself; an abstract class is refused because NewObject cannot
        // create one.
        if (!Found->IsChildOf(RequiredBase) || Found->HasAnyClassFlags(CLASS_Abstract))
        {
            UE_LOG(LogInputSettings, Warning, TEXT("%s=%s is not a concrete %s; using %s."), SettingName, *ClassName,
                   *RequiredBase->GetName(), *RequiredBase->GetName());
            return RequiredBase;
        }
        return Found;
    }

    FString ReadSetting(const TCHAR* Key)
    {
        FString Value;
        // The input config wins; the engine config is asked when the key is absent there.
        if (!GConfig->GetString(InputSettingsSection, Key, Value, GInputIni))
        {
            GConfig->GetString(InputSettingsSection, Key, Value, GEngineIni);
        }
        // A value of blanks becomes empty here, which ResolveClass treats as not set.
        return Value.TrimStartAndEnd();
    }
} // namespace

UInputSettings::UInputSettings() {}

UInputSettings* UInputSettings::GetInputSettings()
{
    UInputSettings* Settings = GetMutableDefault<UInputSettings>();
    if (Settings && !Settings->bLoaded)
    {
        Settings->LoadFromConfig();
    }
    return Settings;
}

void UInputSettings::ReloadConfig()
{
    LoadFromConfig();
}

void UInputSettings::LoadFromConfig()
{
    // Set for an explicit reload too, so the next GetInputSettings does not read the config a
    // second time.
    bLoaded = true;
    DefaultInputComponentClassName = ReadSetting(TEXT("DefaultInputComponentClass"));
    DefaultPlayerInputClassName = ReadSetting(TEXT("DefaultPlayerInputClass"));
    ResolvedInputComponentClass = ResolveClass(DefaultInputComponentClassName, UInputComponent::StaticClass(),
                                               TEXT("DefaultInputComponentClass"));
    ResolvedPlayerInputClass =
        ResolveClass(DefaultPlayerInputClassName, UPlayerInput::StaticClass(), TEXT("DefaultPlayerInputClass"));
}

TSubclassOf<UInputComponent> UInputSettings::GetDefaultInputComponentClass()
{
    const UInputSettings* Settings = GetInputSettings();
    return Settings ? Settings->ResolvedInputComponentClass : UInputComponent::StaticClass();
}

TSubclassOf<UPlayerInput> UInputSettings::GetDefaultPlayerInputClass()
{
    const UInputSettings* Settings = GetInputSettings();
    return Settings ? Settings->ResolvedPlayerInputClass : UPlayerInput::StaticClass();
}
