/*
 * Keeps the registry of modules linked into the program and runs their life cycle. Registration
 * only records a name and an initializer; an instance appears later, through LoadModule on demand
 * or StartupModules in bulk, and receives a load number that UnloadModulesAtShutdown follows
 * backwards. One recursive mutex guards the registry and stays held while module callbacks run, so
 * a callback may call back into the manager on its own thread, while other threads wait.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

FModuleManager& FModuleManager::Get()
{
    // Never destroyed: modules register from static initialisers in any unit.
    static FModuleManager* Instance = new FModuleManager();
    return *Instance;
}

// Takes no lock itself, so the caller must hold Mutex. The entries live on the heap, so a returned
// pointer survives growth of the Modules array.
FModuleManager::FModuleInfo* FModuleManager::FindModule(const FName InModuleName)
{
    for (const std::unique_ptr<FModuleInfo>& Info : Modules)
    {
        if (Info->Name == InModuleName)
        {
            return Info.get();
        }
    }
    return nullptr;
}

const FModuleManager::FModuleInfo* FModuleManager::FindModule(const FName InModuleName) const
{
    // The cast just reuses the search above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<FModuleManager*>(this)->FindModule(InModuleName);
}

void FModuleManager::RegisterStaticallyLinkedModule(
    const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializer)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    if (InModuleName.IsNone() || !InInitializer.IsBound())
    {
        UE_LOG(LogModuleManager, Error, TEXT("A statically linked module without a name or initializer was ignored"));
        return;
    }
    if (FindModule(InModuleName))
    {
        UE_LOG(LogModuleManager, Error, TEXT("Module %s is registered twice; the first registration is kept"),
            *InModuleName.ToString());
        return;
    }
    std::unique_ptr<FModuleInfo> Info = std::make_unique<FModuleInfo>();
    Info->Name = InModuleName;
    Info->Initializer = InInitializer;
    Modules.Add(std::move(Info));
}

// The caller must hold Mutex. A module that is already loaded is returned as it is, without a
// second start-up.
IModuleInterface* FModuleManager::LoadModuleLocked(FModuleInfo& Info)
{
    if (Info.Module)
    {
        return Info.Module.get();
    }
    IModuleInterface* Created = Info.Initializer.Execute();
    // Nothing has been stored at this point, so a later load request runs the initializer again.
    if (!Created)
    {
        UE_LOG(LogModuleManager, Error, TEXT("Module %s could not be created"), *Info.Name.ToString());
        return nullptr;
    }
    // Stored before start-up, so that a request for the same module from within StartupModule
    // finds this instance instead of creating another. A dependency loaded during start-up
    // therefore gets a higher number than this module and is unloaded before it.
    Info.Module.reset(Created);
    Info.LoadOrder = NextLoadOrder++;
    Created->StartupModule();
    Created->PostLoadCallback();
    return Created;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    FModuleInfo* Info = FindModule(InModuleName);
    if (!Info)
    {
        UE_LOG(LogModuleManager, Warning, TEXT("No module named %s is linked into this program"),
            *InModuleName.ToString());
        return nullptr;
    }
    return LoadModuleLocked(*Info);
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
    IModuleInterface* Module = LoadModule(InModuleName);
    checkf(Module != nullptr, TEXT("Module %s could not be loaded"), *InModuleName.ToString());
    return *Module;
}

// Never triggers a load; null stands both for an unknown name and for a module that is not loaded.
IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    FModuleInfo* Info = FindModule(InModuleName);
    return Info ? Info->Module.get() : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    const FModuleInfo* Info = FindModule(InModuleName);
    return Info && Info->Module;
}

// Asks whether the module is registered, loaded or not.
bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    return ModuleName && FindModule(FName(ModuleName)) != nullptr;
}

// The registration remains, so the module can be loaded again later and then gets a new load
// number. False means that there was nothing to unload.
bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    FModuleInfo* Info = FindModule(InModuleName);
    if (!Info || !Info->Module)
    {
        return false;
    }
    // Taken out first, so that the module counts as unloaded while it shuts down.
    std::unique_ptr<IModuleInterface> Module = std::move(Info->Module);
    Info->LoadOrder = INDEX_NONE;
    Module->PreUnloadCallback();
    // The instance is destroyed on return, before the lock is released, because locals are
    // destroyed in reverse order.
    Module->ShutdownModule();
    return true;
}

int32 FModuleManager::GetModuleCount() const
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    return Modules.Num();
}

void FModuleManager::StartupModules()
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    struct FPending
    {
        FName Name;
        std::unique_ptr<IModuleInterface> Module;
    };
    TArray<FPending> Pending;
    for (const std::unique_ptr<FModuleInfo>& Info : Modules)
    {
        if (Info->Module)
        {
            continue;
        }
        // IsGameModule can be asked only of an instance, so the modules are created here first and
        // sorted into passes afterwards.
        std::unique_ptr<IModuleInterface> Created(Info->Initializer.Execute());
        if (!Created)
        {
            UE_LOG(LogModuleManager, Error, TEXT("Module %s could not be created"), *Info->Name.ToString());
            continue;
        }
        Pending.Add(FPending{Info->Name, std::move(Created)});
    }
    // Engine and plug-in modules first, so that game modules find them loaded.
    for (const bool bGamePass : {false, true})
    {
        for (FPending& Entry : Pending)
        {
            // An entry started in the first pass has been moved from and is empty by the second.
            if (!Entry.Module || Entry.Module->IsGameModule() != bGamePass)
            {
                continue;
            }
            FModuleInfo* Info = FindModule(Entry.Name);
            // Another module's start-up may have loaded this one already.
            if (!Info || Info->Module)
            {
                // The spare instance is dropped without having been started, so it gets no
                // shutdown call either.
                Entry.Module.reset();
                continue;
            }
            Info->Module = std::move(Entry.Module);
            Info->LoadOrder = NextLoadOrder++;
            Info->Module->StartupModule();
            Info->Module->PostLoadCallback();
        }
    }
}

// Unloads in reverse load order: modules numbered 0, 1 and 2 go as 2, 1, 0. The search starts
// afresh each round, because a module's shutdown may itself load or unload others.
void FModuleManager::UnloadModulesAtShutdown()
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    for (;;)
    {
        FModuleInfo* Latest = nullptr;
        for (const std::unique_ptr<FModuleInfo>& Info : Modules)
        {
            if (Info->Module && (!Latest || Info->LoadOrder > Latest->LoadOrder))
            {
                Latest = Info.get();
            }
        }
        if (!Latest)
        {
            return;
        }
        UnloadModule(Latest->Name, true);
    }
}
