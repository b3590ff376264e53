/*
 * Checks how objects are created, named, found, cast, iterated and loaded. The tests share one
 * process-wide object system without a fixture that cleans up, so objects, default objects and
 * packages from one test may still be there in the next. For that reason they use separate package
 * paths, compare with counts taken beforehand and undo what would reach further, such as
 * registered loaders and roots. Misuse that ends the process is checked with death tests, and
 * refusals that return null are checked through FLogCapture.
 */
#include "LogCapture.h"
#include "ReflectionTestTypes.h"

#include "UObject/AssetLoaderRegistry.h"
#include "UObject/Class.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"

#include <gtest/gtest.h>

TEST(NewObject, NamesObjectsUniquelyInTheTransientPackage)
{
    UTestOwner* A = NewObject<UTestOwner>();
    UTestOwner* B = NewObject<UTestOwner>();
    ASSERT_TRUE(A && B);
    EXPECT_EQ(A->GetOuter(), GetTransientPackage());
    EXPECT_TRUE(A->GetName().StartsWith(TEXT("TestOwner_")));
    EXPECT_NE(A->GetFName(), B->GetFName());
    // An unnamed object is called after its class without the leading U, plus an underscore and a
    // suffix. The path puts the package in front, and the full name puts the class before that.
    EXPECT_EQ(A->GetPathName(), TEXT("/Engine/Transient.") + A->GetName());
    EXPECT_EQ(A->GetFullName(), TEXT("TestOwner /Engine/Transient.") + A->GetName());
    EXPECT_EQ(FindObject<UTestOwner>(GetTransientPackage(), *A->GetName()), A);
    EXPECT_EQ(FindObject<UTestPart>(GetTransientPackage(), *A->GetName()), nullptr) << "the class must match";
}

TEST(NewObject, ATakenNameIsLoggedAndReplaced)
{
    UPackage* Package = CreatePackage(TEXT("/Game/Tests/Names"));
    UTestPart* First = NewObject<UTestPart>(Package, TEXT("Thing"));
    // The capture starts after First is made, so a logged rename can only come from the second
    // object.
    FLogCapture Log;
    UTestPart* Second = NewObject<UTestPart>(Package, TEXT("Thing"));
    ASSERT_TRUE(First && Second);
    EXPECT_EQ(First->GetName(), FString(TEXT("Thing")));
    EXPECT_NE(Second->GetName(), FString(TEXT("Thing")));
    EXPECT_TRUE(Second->GetName().StartsWith(TEXT("Thing_")));
    EXPECT_TRUE(Log.Contains(TEXT("already exists"))) << "the rename is logged";
}

TEST(NewObject, RefusesAbstractAndMismatchedClassesWithALogLine)
{
    FLogCapture Log;
    EXPECT_EQ(NewObject<UTestAbstract>(), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("abstract")));
    // The template argument asks for a part while the class argument names an owner. This
    // compiles, since the class is a runtime value, so the mismatch has to be caught during the
    // call.
    EXPECT_EQ(NewObject<UTestPart>(GetTransientPackage(), UTestOwner::StaticClass()), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("is not a TestPart")));
    EXPECT_EQ(NewObject<UObject>(GetTransientPackage(), nullptr), nullptr);
}

TEST(NewObject, DefaultObjectIsBuiltFirstWithItsSubobjects)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    ASSERT_NE(Owner, nullptr);
    // The list has one entry for each part constructed, 1 for a part made for a default object and
    // 0 for one made for an ordinary instance.
    const TArray<int32>& Order = UTestPart::ConstructedAsDefault();
    ASSERT_GE(Order.Num(), 1);
    EXPECT_EQ(Order[0], 1) << "the first part ever constructed is its class's default object";

    const UTestOwner* Default = GetDefault<UTestOwner>();
    ASSERT_NE(Default, nullptr);
    EXPECT_TRUE(Default->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject));
    EXPECT_EQ(Default->GetName(), FString(TEXT("Default__TestOwner")));
    // A default object lives next to its class, in the outer of the class, and not inside the
    // class.
    EXPECT_EQ(Default->GetOuter(), UTestOwner::StaticClass()->GetOuter());
    // Passing false asks for the default object without creating it, so the check cannot make
    // itself true.
    EXPECT_NE(UTestBase::StaticClass()->GetDefaultObject(false), nullptr)
        << "the super class's default object exists too";
    EXPECT_TRUE(Default->Part->HasAllFlags(RF_DefaultSubObject | RF_ArchetypeObject));
    EXPECT_TRUE(Default->IsTemplate());
    EXPECT_TRUE(Default->Part->IsTemplate());
    EXPECT_FALSE(Owner->IsTemplate());
    EXPECT_EQ(GetMutableDefault<UTestOwner>(), Default);
}

TEST(NewObject, DefaultObjectComesBeforeTheFirstInstance)
{
    // Whether these default objects exist depends on which tests ran before in this process, so
    // the expected order is worked out from the state found here.
    const bool bHadPartDefault = UTestPart::StaticClass()->GetDefaultObject(false) != nullptr;
    const bool bHadDefault = UTestSubobjectMaker::StaticClass()->GetDefaultObject(false) != nullptr;
    const int32 Before = UTestPart::ConstructedAsDefault().Num();
    UTestSubobjectMaker* Maker = NewObject<UTestSubobjectMaker>();
    ASSERT_NE(Maker, nullptr);
    const TArray<int32>& Order = UTestPart::ConstructedAsDefault();
    TArray<int32> Expected;
    if (!bHadPartDefault)
    {
        Expected.Add(1);
    }
    // Each maker builds two parts. If neither default object exists, the log grows by 1 for the
    // part's default, 1, 1 for the maker's default and 0, 0 for the instance, five entries. If
    // both exist, it grows by 0, 0.
    if (!bHadDefault)
    {
        Expected.Append({1, 1});
    }
    Expected.Append({0, 0});
    ASSERT_EQ(Order.Num() - Before, Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(Order[Before + Index], Expected[Index])
            << "the default object's subobjects are made before the instance's";
    }
    EXPECT_TRUE(GetDefault<UTestSubobjectMaker>()->First->HasAnyFlags(RF_ArchetypeObject));
    EXPECT_FALSE(Maker->First->HasAnyFlags(RF_ArchetypeObject));
}

TEST(NewObject, RunsTheInitializerConstructorOfTheLegacyBody)
{
    UTestLegacyBody* Legacy = NewObject<UTestLegacyBody>();
    ASSERT_NE(Legacy, nullptr);
    // The property is also looked up by name below, so the legacy body has to provide both the
    // initializer constructor and the reflection data.
    EXPECT_EQ(Legacy->Level, 2) << "the constructor saw its own class in the initializer";
    EXPECT_NE(FindFProperty<FIntProperty>(UTestLegacyBody::StaticClass(), TEXT("Level")), nullptr);
}

TEST(NewObject, InitializeAllClassDefaultObjectsMakesEveryDefaultObject)
{
    InitializeAllClassDefaultObjects();
    int32 Classes = 0;
    for (TObjectIterator<UClass> It; It; ++It)
    {
        ++Classes;
        // A class without a constructor function cannot build an object, so it is left out of the
        // check.
        if (It->ClassConstructor)
        {
            EXPECT_NE(It->GetDefaultObject(false), nullptr) << It->GetName().ToUtf8() << " has no default object";
        }
    }
    // Guards against an iterator that finds few or no classes, which would let the loop pass
    // without checking much.
    EXPECT_GT(Classes, 10);
    const UObject* Default = UTestPlaceable::StaticClass()->GetDefaultObject(false);
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Default->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.Default__TestPlaceable")));
}

TEST(CreateDefaultSubobject, GivesNamedSubobjectsOfTheObjectUnderConstruction)
{
    UPackage* Package = CreatePackage(TEXT("/Game/Tests/Owners"));
    UTestOwner* Owner = NewObject<UTestOwner>(Package, TEXT("Owner"));
    ASSERT_TRUE(Owner && Owner->Part);
    EXPECT_EQ(Owner->Part->GetOuter(), Owner);
    EXPECT_EQ(Owner->Part->GetName(), FString(TEXT("Part")));
    EXPECT_TRUE(Owner->Part->IsDefaultSubobject());
    EXPECT_FALSE(Owner->Part->HasAnyFlags(RF_ArchetypeObject | RF_ClassDefaultObject));
    EXPECT_EQ(Owner->GetDefaultSubobjectByName(TEXT("Part")), Owner->Part);
    EXPECT_EQ(Owner->GetPathName(), FString(TEXT("/Game/Tests/Owners.Owner")));
    // A dot separates package and asset, a colon comes before the first subobject of the asset,
    // and deeper levels use a dot again, as in Owners.Owner:Part.Deeper.
    EXPECT_EQ(Owner->Part->GetPathName(), FString(TEXT("/Game/Tests/Owners.Owner:Part"))) << "a subobject of an asset";
    EXPECT_EQ(Owner->Part->GetTypedOuter<UTestOwner>(), Owner);
    EXPECT_EQ(Owner->Part->GetPackage(), Package);
    // With a null outer the path has to be complete; with an outer the name is looked up inside
    // it.
    EXPECT_EQ(FindObject<UTestPart>(nullptr, TEXT("/Game/Tests/Owners.Owner:Part")), Owner->Part);
    EXPECT_EQ(FindObject<UTestPart>(Owner, TEXT("Part")), Owner->Part);
    UTestPart* Deeper = NewObject<UTestPart>(Owner->Part, TEXT("Deeper"));
    EXPECT_EQ(Deeper->GetPathName(), FString(TEXT("/Game/Tests/Owners.Owner:Part.Deeper")));
}

TEST(CreateDefaultSubobjectDeathTest, FailsOutsideTheOwnersConstructor)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    // NewObject has returned, so the owner's constructor has finished and no object is under
    // construction. The crash happens in a child process, which leaves this one running.
    EXPECT_DEATH(Owner->CreateDefaultSubobject<UTestPart>(TEXT("Late")), "inside the constructor");
}

TEST(CreateDefaultSubobjectDeathTest, FailsForANameUsedTwice)
{
    // The default object is built first, while the flag is still off, so the failure comes from
    // the instance's second subobject and not from the default's. The flag is set in the child
    // process, so other tests do not see it.
    EXPECT_DEATH(
        {
            GetDefault<UTestSubobjectMaker>();
            UTestSubobjectMaker::bUseSameNameTwice = true;
            NewObject<UTestSubobjectMaker>();
        },
        "already exists");
}

TEST(ObjectDeathTest, ConstructingOutsideNewObjectFails)
{
    // The constructor ends the process, so the delete is never reached.
    EXPECT_DEATH({ delete new UTestPart(); }, "outside NewObject");
}

TEST(Casts, FollowTheObjectsClass)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    UObject* AsObject = Owner;
    EXPECT_EQ(Cast<UTestOwner>(AsObject), Owner);
    EXPECT_EQ(Cast<UTestBase>(AsObject), Owner);
    EXPECT_EQ(Cast<UTestPart>(AsObject), nullptr);
    EXPECT_EQ(Cast<UTestOwner>((UObject*)nullptr), nullptr);
    // ExactCast wants the object's own class, so a base class gives null here although Cast
    // accepts it above.
    EXPECT_EQ(ExactCast<UTestBase>(AsObject), nullptr);
    EXPECT_EQ(ExactCast<UTestOwner>(AsObject), Owner);
    const UObject* ConstObject = Owner;
    const UTestOwner* ConstOwner = Cast<UTestOwner>(ConstObject);
    EXPECT_EQ(ConstOwner, Owner);
    // The source may also be a TObjectPtr; the cast then works on the object it points to.
    EXPECT_EQ(Cast<UTestPart>(TObjectPtr<UObject>(Owner->Part)), Owner->Part);
    EXPECT_EQ(CastChecked<UTestBase>(AsObject), Owner);
    EXPECT_TRUE(Owner->IsA<UTestBase>());
    EXPECT_FALSE(Owner->IsA(UTestPart::StaticClass()));
    EXPECT_DEATH(CastChecked<UTestPart>(AsObject), "CastChecked");
}

TEST(SubclassOf, GivesOnlyClassesOfItsBase)
{
    TSubclassOf<UTestBase> Good = UTestOwner::StaticClass();
    // Any UClass pointer can be assigned, so this compiles. The base is checked at run time and
    // Get answers null for a class that does not derive from it.
    TSubclassOf<UTestBase> Wrong = UTestPart::StaticClass();
    EXPECT_EQ(Good.Get(), UTestOwner::StaticClass());
    EXPECT_EQ(Wrong.Get(), nullptr) << "a class outside the base is never handed on";
    EXPECT_FALSE((bool)Wrong);
    EXPECT_EQ(Good.GetDefaultObject(), GetDefault<UTestOwner>());
    EXPECT_EQ(TSubclassOf<UTestBase>().GetDefaultObject(), nullptr);
    TSubclassOf<UObject> Widened = Good;
    EXPECT_EQ((UClass*)Widened, UTestOwner::StaticClass());
}

TEST(ObjectIterator, VisitsLiveInstancesButNotDefaultsOrGarbage)
{
    UTestPlaceable* Kept = NewObject<UTestPlaceable>();
    UTestPlaceable* Dropped = NewObject<UTestPlaceable>();
    // No collection runs here, so Dropped still exists in memory and the iterator itself has to
    // skip it.
    Dropped->MarkAsGarbage();
    int32 Visited = 0;
    bool bSawKept = false;
    for (TObjectIterator<UTestPlaceable> It; It; ++It)
    {
        ++Visited;
        bSawKept |= *It == Kept;
        EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
        EXPECT_NE(*It, Dropped);
    }
    EXPECT_TRUE(bSawKept);
    int32 WithBase = 0;
    for (TObjectIterator<UTestBase> It; It; ++It)
    {
        // Earlier tests may have left placeables alive, so no fixed number can be expected.
        // Counting the placeables among the base class's objects must give the same number as
        // visiting them directly.
        WithBase += It->IsA<UTestPlaceable>();
    }
    EXPECT_EQ(WithBase, Visited) << "a base class iterator includes derived classes";
}

TEST(LoadObject, FindsFirstAsksTheLoadersOnceAndLogsWhatNobodyProvides)
{
    int32 Calls = 0;
    // The loader answers for one package and returns null for others, which stands for not
    // provided. Calls counts each request, so the test can tell a load from a find.
    const int32 Handle =
        RegisterAssetLoader(TEXT("TestLoader"),
                            [&Calls](const FAssetLoadRequest& Request) -> UObject*
                            {
                                ++Calls;
                                if (Request.PackageName != TEXT("/Game/Tests/Art/MI_Wall"))
                                {
                                    return nullptr;
                                }
                                UPackage* Package = CreatePackage(*Request.PackageName);
                                return NewObject<UTestPart>(Package, FName(*Request.ObjectName), RF_Public);
                            });
    UTestPart* Loaded = LoadObject<UTestPart>(nullptr, TEXT("/Game/Tests/Art/MI_Wall.MI_Wall"));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetPathName(), FString(TEXT("/Game/Tests/Art/MI_Wall.MI_Wall")));
    // The loader sets just RF_Public, so this flag has to come from the load itself.
    EXPECT_TRUE(Loaded->HasAnyFlags(RF_WasLoaded));
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Tests/Art/MI_Wall.MI_Wall")), Loaded);
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Tests/Art/MI_Wall")), Loaded)
        << "a package path names its asset";
    // The class name with the path in quotes is the form used for references written as text, and
    // it has to lead to the same object.
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("TestPart'/Game/Tests/Art/MI_Wall.MI_Wall'")), Loaded);
    EXPECT_EQ(Calls, 1) << "loaded once, found afterwards";

    FLogCapture Log;
    EXPECT_EQ(LoadObject<UTestOwner>(nullptr, TEXT("/Game/Tests/Art/MI_Wall.MI_Wall")), nullptr) << "wrong class";
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Tests/Art/Missing.Missing")), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("Failed to find object 'TestPart /Game/Tests/Art/Missing.Missing'")));
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("")), nullptr);
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("not a path")), nullptr);
    // Counting lines before and after catches a message of whatever wording, which a search for
    // one text would not.
    const int32 LinesBefore = Log.Lines.Num();
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, TEXT("/Game/Tests/Art/Missing.Missing"), nullptr, LOAD_NoWarn), nullptr);
    EXPECT_EQ(Log.Lines.Num(), LinesBefore) << "LOAD_NoWarn is quiet";
    // The loader holds a reference to the local Calls, so it must be gone before this function
    // returns; a later load would otherwise write to a dead variable.
    FAssetLoaderRegistry::Get().RemoveLoader(Handle);
}

TEST(LoadObject, AHiddenAssetIsMissingUntilUnhidden)
{
    const TCHAR* const Path = TEXT("/Game/Tests/Hidden/MI_Hidden.MI_Hidden");
    int32 Calls = 0;
    const int32 Handle = RegisterAssetLoader(TEXT("TestLoader"),
                                             [&Calls](const FAssetLoadRequest& Request) -> UObject*
                                             {
                                                 ++Calls;
                                                 UPackage* Package = CreatePackage(*Request.PackageName);
                                                 return NewObject<UTestPart>(Package, FName(*Request.ObjectName));
                                             });
    FAssetLoaderRegistry::Get().HideAsset(Path);
    // The loader would build whatever it is asked for, so the null result comes from hiding alone.
    // The failure must not be remembered either, because the same path has to load once it is
    // unhidden.
    EXPECT_EQ(LoadObject<UTestPart>(nullptr, Path, nullptr, LOAD_NoWarn), nullptr) << "a hidden asset is missing";
    EXPECT_EQ(Calls, 0) << "no loader is asked for a hidden asset";
    FAssetLoaderRegistry::Get().UnhideAsset(Path);
    EXPECT_NE(LoadObject<UTestPart>(nullptr, Path), nullptr) << "unhidden, it loads again";
    EXPECT_EQ(Calls, 1);
    // As above, the loader refers to a local counter and may not outlive the test.
    FAssetLoaderRegistry::Get().RemoveLoader(Handle);
}

TEST(ConstructorHelpers, ObjectFinderRootsWhatItFinds)
{
    UPackage* Package = CreatePackage(TEXT("/Game/Tests/Fixed"));
    UTestPart* Fixed = NewObject<UTestPart>(Package, TEXT("Fixed"));
    FLogCapture Log;
    // Finding is expected to root the object, so that a later collection cannot take it from
    // whoever keeps the found pointer.
    ConstructorHelpers::FObjectFinder<UTestPart> Finder(TEXT("/Game/Tests/Fixed.Fixed"));
    EXPECT_TRUE(Finder.Succeeded());
    EXPECT_EQ(Finder.Object, Fixed);
    EXPECT_TRUE(Fixed->IsRooted());
    ConstructorHelpers::FObjectFinder<UTestPart> Missing(TEXT("/Game/Tests/Fixed.Nothing"));
    EXPECT_FALSE(Missing.Succeeded());
    // Undoes the root set by the finder; otherwise the part and its package would survive every
    // later collection in this process.
    Fixed->RemoveFromRoot();
}
