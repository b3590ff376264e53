/*
 * Checks what a garbage collection keeps, clears and destroys. Each test hangs objects on a rooted
 * UTestOwner, on a holder or on nothing, calls CollectGarbage and then looks at the objects
 * through weak pointers, since a raw pointer to a collected object may no longer be read.
 * Reflected properties, reported references, roots with their outers and keep flags hold an
 * object; plain members and weak pointers do not.
 */
#include "ReflectionTestTypes.h"

#include "UObject/GCObject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // A rooted owner whose references decide what survives a collection.
    class GarbageCollection : public ::testing::Test
    {
    protected:
        // Collecting first removes what earlier tests left behind, so the counts and destruction
        // logs seen by a test come from its own objects.
        void SetUp() override
        {
            CollectGarbage();
            Owner = NewObject<UTestOwner>();
            Owner->AddToRoot();
        }
        void TearDown() override
        {
            Owner->RemoveFromRoot();
            CollectGarbage();
        }

        // Nothing refers to the new part, so it goes at the next collection unless the test stores
        // it somewhere that counts.
        static UTestPart* NewPart() { return NewObject<UTestPart>(); }

        UTestOwner* Owner = nullptr;
    };

    class FTestHolder : public FGCObject
    {
    public:
        // Held is a plain member that reflection cannot see, so this report is what keeps the
        // object alive, and just for as long as the holder exists.
        void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
        FString GetReferencerName() const override { return TEXT("FTestHolder"); }
        UObject* Held = nullptr;
    };
} // namespace

TEST_F(GarbageCollection, ReflectedReferencesKeepObjectsAliveAndTheRestIsCollected)
{
    struct FCase
    {
        const char* What;
        std::function<void(UTestOwner*, UTestPart*)> Hold;
        bool bKept;
    };
    const FCase Cases[] = {
        {"a TObjectPtr property", [](UTestOwner* O, UTestPart* P) { O->Asset = P; }, true},
        {"a raw pointer property", [](UTestOwner* O, UTestPart* P) { O->RawHeld = P; }, true},
        {"an array property",
         [](UTestOwner* O, UTestPart* P)
         {
             // The null entry ahead of the part shows that the collector carries on past empty
             // elements.
             O->Held.Add(nullptr);
             O->Held.Add(P);
         },
         true},
        {"a struct property's reference", [](UTestOwner* O, UTestPart* P) { O->Pair.Ref = P; }, true},
        {"a plain pointer member", [](UTestOwner* O, UTestPart* P) { O->Unreflected = P; }, false},
        {"a plain array member", [](UTestOwner* O, UTestPart* P) { O->UnreflectedList.Add(P); }, false},
        {"a weak pointer property", [](UTestOwner* O, UTestPart* P) { O->Watched = P; }, false},
        {"nothing", [](UTestOwner* O, UTestPart* P) {}, false},
    };
    for (const FCase& Case : Cases)
    {
        UTestPart* Part = NewPart();
        TWeakObjectPtr<UTestPart> Weak(Part);
        Case.Hold(Owner, Part);
        CollectGarbage();
        EXPECT_EQ(Weak.IsValid(), Case.bKept) << "an object held by " << Case.What;
        // Stale means that the weak pointer once had an object that is now gone, which tells a
        // collected part from a pointer that was never set.
        EXPECT_EQ(Weak.IsStale(), !Case.bKept) << "an object held by " << Case.What;
        // The cases share one owner, so each way of holding is undone before the next case. For
        // the plain members this also drops addresses of parts that have already been destroyed.
        Owner->Asset = nullptr;
        Owner->RawHeld = nullptr;
        Owner->Held.Reset();
        Owner->Pair.Ref = nullptr;
        Owner->Unreflected = nullptr;
        Owner->UnreflectedList.Reset();
        CollectGarbage();
        EXPECT_FALSE(Weak.IsValid()) << "released once " << Case.What << " lets go";
    }
}

TEST_F(GarbageCollection, ReferencesToGarbageAreClearedAndTheObjectCollected)
{
    UTestPart* Single = NewPart();
    UTestPart* InArray = NewPart();
    UTestPart* Survivor = NewPart();
    Owner->Asset = Single;
    Owner->Held = {InArray, Survivor};
    TWeakObjectPtr<UTestPart> WeakSingle(Single);
    Single->MarkAsGarbage();
    InArray->MarkAsGarbage();
    EXPECT_FALSE(IsValid(Single)) << "garbage is invalid at once";
    EXPECT_FALSE(WeakSingle.IsValid());
    // Passing true also returns an object that is marked as garbage but not yet collected.
    EXPECT_NE(WeakSingle.Get(true), nullptr) << "but still there until collected";
    CollectGarbage();
    EXPECT_EQ(Owner->Asset, nullptr);
    // The array keeps its length and order: the garbage element becomes null and is not removed.
    // Together with Asset that makes the 2 cleared references.
    ASSERT_EQ(Owner->Held.Num(), 2);
    EXPECT_EQ(Owner->Held[0], nullptr);
    EXPECT_EQ(Owner->Held[1], Survivor);
    EXPECT_EQ(GetLastGarbageCollectionStats().NumReferencesCleared, 2);
    EXPECT_TRUE(WeakSingle.IsStale());
    EXPECT_EQ(WeakSingle.Get(true), nullptr) << "collected";
}

TEST_F(GarbageCollection, SubobjectsOuterChainsAndRootsSurvive)
{
    UTestPart* Part = Owner->Part;
    TWeakObjectPtr<UTestPart> WeakPart(Part);
    UPackage* Package = CreatePackage(TEXT("/Game/Tests/GC/Asset"));
    UTestOwner* Asset = NewObject<UTestOwner>(Package, TEXT("Asset"));
    UTestPart* Inner = NewObject<UTestPart>(Asset, TEXT("Inner"));
    // Rooting the innermost object must hold the whole chain, Inner to Asset to Package, because
    // each object's outer has to outlive it. No property refers to Asset or Package here.
    Inner->AddToRoot();
    TWeakObjectPtr<UTestOwner> WeakAsset(Asset);
    TWeakObjectPtr<UPackage> WeakPackage(Package);
    CollectGarbage();
    EXPECT_TRUE(WeakPart.IsValid()) << "a subobject held by its owner's reflected property";
    EXPECT_TRUE(WeakAsset.IsValid()) << "an outer of a rooted object";
    EXPECT_TRUE(WeakPackage.IsValid()) << "the package of a rooted object";
    EXPECT_TRUE(GetDefault<UTestOwner>()->Part != nullptr);
    Inner->RemoveFromRoot();
    CollectGarbage();
    EXPECT_FALSE(WeakAsset.IsValid());
    EXPECT_FALSE(WeakPackage.IsValid()) << "an empty package goes too";
    EXPECT_EQ(FindObject<UTestOwner>(nullptr, TEXT("/Game/Tests/GC/Asset.Asset")), nullptr);
    EXPECT_NE(GetTransientPackage(), nullptr);
    EXPECT_TRUE(IsValid(UTestOwner::StaticClass()));
}

TEST_F(GarbageCollection, ReportedReferencesAndHoldersKeepObjects)
{
    // Tracked stays alive through Owner->Asset. Of its two pointers, Reported is passed to the
    // collector and Plain is not, so the same owner shows both outcomes.
    UTestTracked* Tracked = NewObject<UTestTracked>();
    Owner->Asset = Tracked;
    UTestPart* Reported = NewPart();
    UTestPart* Plain = NewPart();
    Tracked->Reported = Reported;
    Tracked->Plain = Plain;
    TWeakObjectPtr<UTestPart> WeakReported(Reported);
    TWeakObjectPtr<UTestPart> WeakPlain(Plain);

    UTestPart* HeldByHolder = NewPart();
    TWeakObjectPtr<UTestPart> WeakHeld(HeldByHolder);
    {
        FTestHolder Holder;
        Holder.Held = HeldByHolder;
        CollectGarbage();
        EXPECT_TRUE(WeakHeld.IsValid()) << "held by a live FGCObject";
    }
    // The holder's destructor has run by now, so the part it held has no reference left.
    CollectGarbage();
    EXPECT_FALSE(WeakHeld.IsValid()) << "its holder is gone";
    EXPECT_TRUE(WeakReported.IsValid()) << "reported by AddReferencedObjects";
    EXPECT_FALSE(WeakPlain.IsValid()) << "a plain pointer keeps nothing";
}

TEST_F(GarbageCollection, DestructionRunsEveryStepOnce)
{
    // The log is shared by the whole process, so the test works on a copy and compares
    // differences. A difference of 2 would mean that a step ran twice.
    const UTestTracked::FLog Before = UTestTracked::Log();
    TWeakObjectPtr<UTestTracked> Weak(NewObject<UTestTracked>());
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(UTestTracked::Log().BeginDestroyed - Before.BeginDestroyed, 1);
    EXPECT_EQ(UTestTracked::Log().FinishDestroyed - Before.FinishDestroyed, 1);
    EXPECT_EQ(UTestTracked::Log().Destructed - Before.Destructed, 1);
}

TEST_F(GarbageCollection, KeepFlagsKeepObjects)
{
    // The flag alone protects nothing: it counts when the same flag is passed to CollectGarbage,
    // as in the first call, and the second call without it collects the part.
    TWeakObjectPtr<UTestPart> Standalone(NewObject<UTestPart>(GetTransientPackage(), NAME_None, RF_Standalone));
    CollectGarbage(RF_Standalone);
    EXPECT_TRUE(Standalone.IsValid());
    CollectGarbage();
    EXPECT_FALSE(Standalone.IsValid());
}

TEST_F(GarbageCollection, StaleWeakPointersStayStaleWhenTheSlotIsReused)
{
    UTestPart* Part = NewPart();
    TWeakObjectPtr<UTestPart> Weak(Part);
    // The index has to be read now, because Part is destroyed by the collection below.
    const int32 Slot = Part->GetUniqueID();
    CollectGarbage();
    UTestPart* Reused = nullptr;
    for (int32 Attempt = 0; Attempt < 64 && !Reused; ++Attempt)
    {
        // No collection runs in this loop, so rejected candidates keep their slots and each
        // attempt gets a different one, until the freed slot comes up or 64 attempts are used.
        UTestPart* Candidate = NewPart();
        Reused = Candidate->GetUniqueID() == Slot ? Candidate : nullptr;
    }
    ASSERT_NE(Reused, nullptr) << "the freed slot is handed out again";
    EXPECT_EQ(Weak.Get(), nullptr) << "a new object in the old slot is not the old object";
    EXPECT_TRUE(Weak.IsStale());
    EXPECT_TRUE(TWeakObjectPtr<UTestPart>(Reused).IsValid());
}
