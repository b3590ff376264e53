/*
 * Runs a mark-and-sweep pass over the global object array. Each occupied slot is flagged
 * Unreachable, roots lose the flag and are queued, and the queue is drained by following outers,
 * classes, reflected properties and AddReferencedObjects callbacks. Whatever still carries the
 * flag is destroyed and its memory released. The flag doubles as the visited mark, so an object is
 * queued at most once per pass. FGCObject instances list themselves on construction, and what they
 * report is kept as if it were rooted.
 */
#include "UObject/GarbageCollection.h"

#include "UObjectInternal.h"
#include "UObject/GCObject.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <new>

namespace
{
    bool GIsCollecting = false;
    FGarbageCollectionStats GLastStats;

    TArray<FGCObject*>& GCObjects()
    {
        // Allocated once and not deleted, so an FGCObject with static storage can still remove
        // itself during program exit.
        static TArray<FGCObject*>* Objects = new TArray<FGCObject*>();
        return *Objects;
    }

    // Marks what it is handed and queues it for a visit of its own references.
    class FMarkingCollector final : public FReferenceCollector
    {
    public:
        explicit FMarkingCollector(TArray<UObject*>& InWork) : Work(InWork) {}

        void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) override
        {
            MarkReference(Object);
        }

        // Takes the pointer by reference because it may null the caller's own field, which is how
        // references to garbage objects disappear.
        void MarkReference(UObject*& Object)
        {
            if (!Object)
            {
                return;
            }
            FUObjectItem& Item = FUObjectArray::Get().ItemOf(Object);
            // AddToRoot does not clear Garbage, so a slot can carry both flags. The root wins
            // then, and the reference stays.
            if (Item.HasAnyFlags(EInternalObjectFlags::Garbage) && !Item.HasAnyFlags(EInternalObjectFlags::RootSet))
            {
                Object = nullptr;
                ++Cleared;
                return;
            }
            MarkKept(Item);
        }

        // Outers and roots are kept even when garbage: an object's outer must outlive it.
        void MarkKept(FUObjectItem& Item)
        {
            // Clearing the flag before queuing is what ends cycles: with A and B referring to each
            // other, visiting B finds A already cleared and adds nothing.
            if (Item.HasAnyFlags(EInternalObjectFlags::Unreachable))
            {
                Item.ClearFlags(EInternalObjectFlags::Unreachable);
                Work.Add(static_cast<UObject*>(Item.Object));
            }
        }

        // Value is the address of the value itself, not of its container. Arrays and structs
        // recurse until an object pointer is reached; other property kinds mark nothing.
        void VisitValue(const FProperty* Property, void* Value)
        {
            if (const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property))
            {
                MarkReference(*static_cast<UObject**>(Value));
                (void)ObjectProperty;
            }
            else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
            {
                FScriptArrayHelper Helper(ArrayProperty, Value);
                const int32 Num = Helper.Num();
                for (int32 Index = 0; Index < Num; ++Index)
                {
                    VisitValue(ArrayProperty->Inner, Helper.GetRawPtr(Index));
                }
            }
            else if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
            {
                if (StructProperty->Struct)
                {
                    // Inner offsets are relative to the struct, so the struct's own address serves
                    // as the container here.
                    for (FProperty* Inner = StructProperty->Struct->RefLink; Inner; Inner = Inner->NextRef)
                    {
                        VisitValue(Inner, Inner->ContainerPtrToValuePtr<void>(Value));
                    }
                }
            }
        }

        void Visit(UObject* Object)
        {
            if (UObject* Outer = Object->GetOuter())
            {
                MarkKept(FUObjectArray::Get().ItemOf(Outer));
            }
            UClass* Class = Object->GetClass();
            MarkKept(FUObjectArray::Get().ItemOf(Class));
            Class->EnsureLinked();
            for (FProperty* Property = Class->RefLink; Property; Property = Property->NextRef)
            {
                VisitValue(Property, Property->ContainerPtrToValuePtr<void>(Object));
            }
            Class->CallAddReferencedObjects(Object, *this);
        }

        // Counts references, not objects: two fields that point at one garbage object add 2.
        int32 Cleared = 0;

    private:
        TArray<UObject*>& Work;
    };
} // namespace

FGCObject::FGCObject()
{
    GCObjects().Add(this);
}

// A copy has its own address and needs its own entry, since the destructor removes one entry per
// instance.
FGCObject::FGCObject(const FGCObject&)
{
    GCObjects().Add(this);
}

FGCObject::~FGCObject()
{
    GCObjects().RemoveSingle(this);
}

bool IsGarbageCollecting()
{
    return GIsCollecting;
}

const FGarbageCollectionStats& GetLastGarbageCollectionStats()
{
    return GLastStats;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bFullPurge)
{
    // The work arrays below are static, so a nested call, say from a BeginDestroy override, would
    // reset them while the outer pass is still iterating.
    if (GIsCollecting)
    {
        UE_LOG(LogGarbage, Error, TEXT("CollectGarbage called during a collection"));
        return;
    }
    if (FObjectInitializer::GetCurrent())
    {
        UE_LOG(LogGarbage, Error, TEXT("CollectGarbage called while an object is being constructed; skipped"));
        return;
    }
    // Comes before the slots are flagged, so objects registered by this call take part in marking
    // like the others.
    ProcessNewlyLoadedUObjects();
    GIsCollecting = true;

    static TArray<UObject*> Work;
    static TArray<UObject*> Unreachable;
    FUObjectArray& Array = FUObjectArray::Get();
    Work.Reset();
    Work.Reserve(Array.Num());

    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        FUObjectItem* Item = Array.IndexToItem(Index);
        if (Item->Object)
        {
            Item->SetFlags(EInternalObjectFlags::Unreachable);
        }
    }

    FMarkingCollector Collector(Work);
    const EObjectFlags RootFlags = KeepFlags | RF_ClassDefaultObject;
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        FUObjectItem* Item = Array.IndexToItem(Index);
        if (!Item->Object)
        {
            continue;
        }
        UObject* Object = static_cast<UObject*>(Item->Object);
        // Both flags are required: an object with just one of them is not a root on this ground.
        const bool bArchetypeSubobject = Object->HasAllFlags(RF_ArchetypeObject | RF_DefaultSubObject);
        if (Item->HasAnyFlags(EInternalObjectFlags::RootSet | EInternalObjectFlags::Native) ||
            Object->HasAnyFlags(RootFlags) || bArchetypeSubobject)
        {
            Collector.MarkKept(*Item);
        }
    }
    TArray<FGCObject*>& Holders = GCObjects();
    // Num is read again on each turn, so a holder registered by a callback is visited too.
    for (int32 Index = 0; Index < Holders.Num(); ++Index)
    {
        Holders[Index]->AddReferencedObjects(Collector);
    }
    // An explicit queue instead of recursion keeps long reference chains off the call stack. Visit
    // may add more work while the loop runs.
    while (Work.Num() > 0)
    {
        Collector.Visit(Work.Pop());
    }

    Unreachable.Reset();
    Unreachable.Reserve(Array.Num());
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        FUObjectItem* Item = Array.IndexToItem(Index);
        if (Item->Object && Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
        {
            Unreachable.Add(static_cast<UObject*>(Item->Object));
        }
    }

    // Must be computed before the destructors run, because each one lowers NumLive. With 100 live
    // and 30 unreachable this gives 70; afterwards it would give 40.
    GLastStats.NumReachable = Array.NumLive() - Unreachable.Num();
    GLastStats.NumCollected = Unreachable.Num();
    GLastStats.NumReferencesCleared = Collector.Cleared;

    // Separate loops, so that all dying objects have begun destruction before the first one
    // finishes it.
    for (UObject* Object : Unreachable)
    {
        Object->ConditionalBeginDestroy();
    }
    for (UObject* Object : Unreachable)
    {
        Object->ConditionalFinishDestroy();
    }
    // Destructors first, memory after: a destructor may still look at another dying object.
    static TArray<TPair<void*, int32>> Memory;
    Memory.Reset();
    Memory.Reserve(Unreachable.Num());
    for (UObject* Object : Unreachable)
    {
        // Read while the object can still name its class; the aligned delete below must get the
        // alignment used for the allocation.
        const int32 Alignment = UE::CoreUObject::Private::AllocationAlignment(Object->GetClass());
        Object->~UObject();
        Memory.Emplace(static_cast<void*>(Object), Alignment);
    }
    for (const TPair<void*, int32>& Block : Memory)
    {
        ::operator delete(Block.Key, std::align_val_t(static_cast<SIZE_T>(Block.Value)));
    }
    Unreachable.Reset();
    Memory.Reset();
    GIsCollecting = false;
}
