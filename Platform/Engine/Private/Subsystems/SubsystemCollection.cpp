/*
 * Creates, initializes, finds and shuts down the subsystems that belong to one owner object.
 * Initialize walks the registered classes and makes one instance of each concrete subclass of
 * BaseType that agrees to exist. A subsystem may call InitializeDependency from its own Initialize
 * to have another one ready first. Subsystems drives lookup and shutdown, while Objects mirrors it
 * in an array the caller supplied, which has to stay alive until Deinitialize lets go of it.
 */
#include "Subsystems/SubsystemCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/UObjectHash.h"

DEFINE_LOG_CATEGORY_STATIC(LogSubsystemCollection, Log, All);

USubsystem::USubsystem() {}

UGameInstanceSubsystem::UGameInstanceSubsystem() {}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
    // The collection creates each subsystem with its owner as outer; an outer of another type
    // gives nullptr.
    return Cast<UGameInstance>(GetOuter());
}

ULocalPlayerSubsystem::ULocalPlayerSubsystem() {}

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(GetOuter());
}

void FSubsystemCollectionBase::Initialize(UObject* NewOuter, TArray<TObjectPtr<USubsystem>>& OutObjects)
{
    // A set Outer marks the collection as in use; Deinitialize clears it, after which Initialize
    // may run again.
    if (Outer)
    {
        UE_LOG(LogSubsystemCollection, Warning, TEXT("Subsystems of %s are already initialized."), *Outer->GetName());
        return;
    }
    if (!NewOuter || !BaseType)
    {
        UE_LOG(LogSubsystemCollection, Warning, TEXT("Subsystem collection initialized without an owner."));
        return;
    }
    Outer = NewOuter;
    Objects = &OutObjects;
    bPopulating = true;
    // Every registered class, in registration order; the subclasses of the base are candidates.
    TArray<UObject*> Classes;
    GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
    for (UObject* Object : Classes)
    {
        UClass* Class = static_cast<UClass*>(Object);
        if (Class != BaseType && Class->IsChildOf(BaseType) && !Class->HasAnyClassFlags(CLASS_Abstract))
        {
            AddAndInitializeSubsystem(Class);
        }
    }
    bPopulating = false;
}

void FSubsystemCollectionBase::Deinitialize()
{
    // The last added goes first. The array is emptied only afterwards, so a subsystem can still
    // look up the others while it shuts down.
    for (int32 Index = Subsystems.Num() - 1; Index >= 0; --Index)
    {
        if (USubsystem* Subsystem = Subsystems[Index])
        {
            Subsystem->Deinitialize();
        }
    }
    Subsystems.Empty();
    if (Objects)
    {
        Objects->Empty();
    }
    Objects = nullptr;
    Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
    UClass* Class = SubsystemClass.Get();
    if (!bPopulating || !Class || !Class->IsChildOf(BaseType) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogSubsystemCollection, Warning,
               TEXT("InitializeDependency: %s is not a subsystem this collection can make now."),
               Class ? *Class->GetName() : TEXT("null"));
        return nullptr;
    }
    return AddAndInitializeSubsystem(Class);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
    for (USubsystem* Existing : Subsystems)
    {
        // Already made, perhaps as a dependency of an earlier class; returning it keeps one
        // instance per class.
        if (Existing->GetClass() == SubsystemClass)
        {
            return Existing;
        }
    }
    // The default object is asked, so a class that declines is not instantiated for this owner.
    const USubsystem* Default = Cast<USubsystem>(SubsystemClass->GetDefaultObject());
    if (!Default || !Default->ShouldCreateSubsystem(Outer))
    {
        return nullptr;
    }
    USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
    if (!Subsystem)
    {
        return nullptr;
    }
    // Listed before its Initialize runs: if A asks for B and B asks for A, B gets the listed,
    // still initializing A instead of an endless recursion.
    Subsystems.Add(Subsystem);
    Objects->Add(Subsystem);
    Subsystem->Initialize(*this);
    return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
    if (!SubsystemClass)
    {
        return nullptr;
    }
    for (USubsystem* Subsystem : Subsystems)
    {
        if (Subsystem->GetClass() == SubsystemClass)
        {
            return Subsystem;
        }
    }
    // An exact match has priority; only then does a derived class stand in for the one asked for,
    // the earliest added first.
    for (USubsystem* Subsystem : Subsystems)
    {
        if (Subsystem->IsA(SubsystemClass))
        {
            return Subsystem;
        }
    }
    return nullptr;
}

void FSubsystemCollectionBase::GetSubsystemArrayInternal(UClass* SubsystemClass,
                                                         TArray<USubsystem*>& OutSubsystems) const
{
    OutSubsystems.Reset();
    for (USubsystem* Subsystem : Subsystems)
    {
        if (SubsystemClass && Subsystem->IsA(SubsystemClass))
        {
            OutSubsystems.Add(Subsystem);
        }
    }
}
