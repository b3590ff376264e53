// Garbage collection. CollectGarbage marks everything reachable from the roots: rooted
// objects (AddToRoot), objects with any of KeepFlags, class default objects and their
// subobjects, the reflection objects (classes, enums, structs, functions, script
// packages), the transient package and the references of every live FGCObject.
// From a reached object it follows its outer, its reflected object references
// (single, arrays, structs, TSubclassOf) and what its class's AddReferencedObjects
// reports. A reflected or reported reference to an object marked as garbage is set to
// null and does not keep it. Everything else is destroyed: BeginDestroy and
// FinishDestroy on all of them first, then destructors, then the memory; weak pointers
// to them go stale. It runs on the game thread, never during a construction, and
// allocates nothing once its work lists have grown to the number of objects.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "UObject/ObjectMacros.h"

#include <type_traits>

class UObject;
template <typename T>
class TObjectPtr;

// What the collector hands to AddReferencedObjects: report every UObject the caller
// holds. References are taken by reference so that garbage ones can be cleared.
class COREUOBJECT_API FReferenceCollector
{
public:
    virtual ~FReferenceCollector() = default;

    virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

    template <class UObjectType>
    void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr)
    {
        using MutableType = std::remove_const_t<UObjectType>;
        HandleObjectReference(*reinterpret_cast<UObject**>(const_cast<MutableType**>(&Object)), ReferencingObject);
    }
    template <class UObjectType>
    void AddReferencedObject(TObjectPtr<UObjectType>& Object, const UObject* ReferencingObject = nullptr)
    {
        HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject);
    }
    // A reference that may not be cleared (the object is kept even when garbage).
    template <class UObjectType>
    void AddStableReference(UObjectType** Object)
    {
        UObject* Copy = reinterpret_cast<UObject*>(*Object);
        HandleObjectReference(Copy, nullptr);
    }
    template <class UObjectType>
    void AddReferencedObjects(TArray<UObjectType*>& Objects, const UObject* ReferencingObject = nullptr)
    {
        for (UObjectType*& Object : Objects)
        {
            AddReferencedObject(Object, ReferencingObject);
        }
    }
    template <class UObjectType>
    void AddReferencedObjects(TArray<TObjectPtr<UObjectType>>& Objects, const UObject* ReferencingObject = nullptr)
    {
        for (TObjectPtr<UObjectType>& Object : Objects)
        {
            AddReferencedObject(Object, ReferencingObject);
        }
    }
};

#define GARBAGE_COLLECTION_KEEPFLAGS RF_NoFlags

COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS, bool bFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();

// What the last collection did (for tests, logs and benchmarks).
struct FGarbageCollectionStats
{
    int32 NumReachable = 0;
    int32 NumCollected = 0;
    int32 NumReferencesCleared = 0;
};
COREUOBJECT_API const FGarbageCollectionStats& GetLastGarbageCollectionStats();
