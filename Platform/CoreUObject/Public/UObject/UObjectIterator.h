// TObjectIterator<T>: every live object that is a T (or exactly a T without derived
// classes), in object-array order. It skips class default objects (unless told
// otherwise), objects marked as garbage and objects being collected. Objects made
// while iterating may or may not be visited; nothing is allocated.
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

class COREUOBJECT_API FObjectIterator
{
public:
    explicit FObjectIterator(const UClass* InClass = nullptr, bool bOnlyGCedObjects = false,
                             EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
                             bool bIncludeDerivedClasses = true);

    explicit operator bool() const { return Current != nullptr; }
    bool operator!() const { return Current == nullptr; }
    FObjectIterator& operator++()
    {
        Advance();
        return *this;
    }
    UObject* operator*() const { return Current; }
    UObject* operator->() const { return Current; }

private:
    void Advance();

    const UClass* Class;
    EObjectFlags ExclusionFlags;
    bool bIncludeDerived;
    int32 Index = -1;
    UObject* Current = nullptr;
};

template <class T>
class TObjectIterator
{
public:
    explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
                             bool bIncludeDerivedClasses = true)
        : It(T::StaticClass(), false, AdditionalExclusionFlags, bIncludeDerivedClasses)
    {
    }

    explicit operator bool() const { return (bool)It; }
    bool operator!() const { return !It; }
    TObjectIterator& operator++()
    {
        ++It;
        return *this;
    }
    T* operator*() const { return static_cast<T*>(*It); }
    T* operator->() const { return static_cast<T*>(*It); }

private:
    FObjectIterator It;
};
