// FModuleManager: the registry of the program's modules. Everything is linked
// statically: each module registers itself during static initialisation
// (IMPLEMENT_MODULE) and is then known but not loaded. A module becomes loaded when
// LoadModule is called for it or when the launcher calls StartupModules(), which
// loads every registered module (engine modules first, game modules after them).
// Until then IsModuleLoaded is false. UnloadModule shuts one down again (tests use it
// to act as if a plug-in were missing); UnloadModulesAtShutdown unloads all in reverse
// load order. Meant for the game thread; the registry itself is guarded by a lock.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "HAL/PlatformMisc.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreGlobals.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <mutex>

DECLARE_DELEGATE_RetVal(IModuleInterface*, FInitializeStaticallyLinkedModule);

class FModuleManager
{
public:
    static FModuleManager& Get();

    // Loads the module if it is registered and not loaded yet. Null (with a log line)
    // for a name nobody registered.
    IModuleInterface* LoadModule(const FName InModuleName);
    IModuleInterface& LoadModuleChecked(const FName InModuleName);
    // The loaded module, or null.
    IModuleInterface* GetModule(const FName InModuleName);
    bool IsModuleLoaded(const FName InModuleName) const;
    // Whether a module of that name is registered (loaded or not).
    bool ModuleExists(const TCHAR* ModuleName) const;
    // Shuts the module down and destroys its object; false when it was not loaded.
    bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
    int32 GetModuleCount() const;

    void RegisterStaticallyLinkedModule(const FName InModuleName,
        const FInitializeStaticallyLinkedModule& InInitializer);
    void StartupModules();
    void UnloadModulesAtShutdown();

    template <typename TModuleInterface>
    static TModuleInterface& LoadModuleChecked(const FName ModuleName)
    {
        return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
    }
    template <typename TModuleInterface>
    static TModuleInterface* LoadModulePtr(const FName ModuleName)
    {
        return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
    }
    template <typename TModuleInterface>
    static TModuleInterface* GetModulePtr(const FName ModuleName)
    {
        return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
    }
    template <typename TModuleInterface>
    static TModuleInterface& GetModuleChecked(const FName ModuleName)
    {
        IModuleInterface* Module = Get().GetModule(ModuleName);
        checkf(Module != nullptr, TEXT("Module %s is not loaded"), *ModuleName.ToString());
        return static_cast<TModuleInterface&>(*Module);
    }

private:
    struct FModuleInfo
    {
        FName Name;
        FInitializeStaticallyLinkedModule Initializer;
        std::unique_ptr<IModuleInterface> Module;
        // Position in the load order, for unloading in reverse.
        int32 LoadOrder = INDEX_NONE;
    };

    FModuleManager() = default;
    FModuleInfo* FindModule(const FName InModuleName);
    const FModuleInfo* FindModule(const FName InModuleName) const;
    IModuleInterface* LoadModuleLocked(FModuleInfo& Info);

    mutable std::recursive_mutex Mutex;
    TArray<std::unique_ptr<FModuleInfo>> Modules;
    int32 NextLoadOrder = 0;
};

// Registers a statically linked module with the manager during static initialisation.
template <class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
    explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName)
    {
        FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName),
            FInitializeStaticallyLinkedModule::CreateStatic(&FStaticallyLinkedModuleRegistrant::InitializeModule));
    }

private:
    static IModuleInterface* InitializeModule() { return new ModuleClass(); }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
    static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName)); \
    extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// The primary game module of a monolithic build: registers the module, names the
// build target and the project, and routes operator new and delete to FMemory. Use it
// in exactly one unit of the program.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
    TCHAR GInternalProjectName[64] = TEXT(GameName); \
    static struct FTargetNameRegistration##ModuleName \
    { \
        FTargetNameRegistration##ModuleName() { FGenericPlatformMisc::SetUBTTargetName(TEXT(GameName)); } \
    } GTargetNameRegistration##ModuleName; \
    REPLACEMENT_OPERATOR_NEW_AND_DELETE \
    IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName)
