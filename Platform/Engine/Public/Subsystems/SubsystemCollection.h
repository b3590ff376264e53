// The subsystems of one owner. Initialize(Owner) makes them (see USubsystem) and
// Deinitialize ends them; both may be called once each. The collection does not keep
// its subsystems alive by itself: the owner lists them in a reflected array
// (GetSubsystemObjects) that the garbage collector walks.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "Templates/SubclassOf.h"

class ENGINE_API FSubsystemCollectionBase
{
public:
    virtual ~FSubsystemCollectionBase() = default;

    // Makes every subsystem that wants to exist for NewOuter. OutObjects receives them
    // (the owner's reflected array).
    void Initialize(UObject* NewOuter, TArray<TObjectPtr<USubsystem>>& OutObjects);
    void Deinitialize();
    bool IsInitialized() const { return Outer != nullptr; }
    UObject* GetOuter() const { return Outer; }

    // Makes (if needed) and returns a subsystem another one depends on, during Initialize.
    USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
    template <class TSubsystemClass>
    TSubsystemClass* InitializeDependency()
    {
        return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
    }

    // The subsystem of exactly this class, else the first one derived from it.
    USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
    void GetSubsystemArrayInternal(UClass* SubsystemClass, TArray<USubsystem*>& OutSubsystems) const;

protected:
    explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}

private:
    USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

    UClass* BaseType = nullptr;
    UObject* Outer = nullptr;
    TArray<TObjectPtr<USubsystem>>* Objects = nullptr;
    TArray<USubsystem*> Subsystems;
    bool bPopulating = false;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
    FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

    template <typename TSubsystemClass>
    TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
    {
        return Cast<TSubsystemClass>(GetSubsystemInternal(SubsystemClass));
    }

    template <typename TSubsystemClass>
    TArray<TSubsystemClass*> GetSubsystemArray(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
    {
        TArray<USubsystem*> Found;
        GetSubsystemArrayInternal(SubsystemClass, Found);
        TArray<TSubsystemClass*> Result;
        for (USubsystem* Subsystem : Found)
        {
            Result.Add(Cast<TSubsystemClass>(Subsystem));
        }
        return Result;
    }
};
