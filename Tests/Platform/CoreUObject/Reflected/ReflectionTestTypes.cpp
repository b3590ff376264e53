/*
 * Defines the constructors and functions of the reflected test types, which leave traces for tests
 * to read: construction order, destruction counts and a poke count. The static logs are never
 * reset here, so a reader must allow for earlier entries.
 */
#include "ReflectionTestTypes.h"

#include "Internationalization/Text.h"
#include "UObject/GarbageCollection.h"

UTestPart::UTestPart()
{
    ConstructedAsDefault().Add(HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) ? 1 : 0);
}

TArray<int32>& UTestPart::ConstructedAsDefault()
{
    // Created on the first call, so it is ready even for an object constructed during static
    // initialization.
    static TArray<int32> Order;
    return Order;
}

UTestBase::UTestBase() = default;

UTestOwner::UTestOwner()
{
    Part = CreateDefaultSubobject<UTestPart>(TEXT("Part"));
    ProtectedPart = CreateDefaultSubobject<UTestPart>(TEXT("ProtectedPart"));
}

FVector UTestOwner::GetSpot() const
{
    return Spot;
}

FText UTestOwner::GetLabel() const
{
    return FText::FromString(Title + TEXT(" label"));
}

void UTestOwner::Poke()
{
    ++PokeCount;
}

void UTestTracked::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
    Super::AddReferencedObjects(InThis, Collector);
    // Reported has no UPROPERTY, so this call is what makes the collector see it.
    Collector.AddReferencedObject(static_cast<UTestTracked*>(InThis)->Reported, InThis);
}

void UTestTracked::BeginDestroy()
{
    ++Log().BeginDestroyed;
    Super::BeginDestroy();
}

void UTestTracked::FinishDestroy()
{
    ++Log().FinishDestroyed;
    Super::FinishDestroy();
}

UTestTracked::~UTestTracked()
{
    ++Log().Destructed;
}

UTestTracked::FLog& UTestTracked::Log()
{
    static FLog Counts;
    return Counts;
}

bool UTestSubobjectMaker::bUseSameNameTwice = false;

UTestSubobjectMaker::UTestSubobjectMaker()
{
    First = CreateDefaultSubobject<UTestPart>(TEXT("First"));
    // With the flag set, both requests use the name First under the same outer.
    Second = CreateDefaultSubobject<UTestPart>(bUseSameNameTwice ? TEXT("First") : TEXT("Second"));
}

UTestLegacyBody::UTestLegacyBody(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    // An exact UTestLegacyBody gets 2, a derived class gets 1.
    Level = ObjectInitializer.GetClass() == UTestLegacyBody::StaticClass() ? 2 : 1;
}
