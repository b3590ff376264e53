// Reflected types that the object model's tests build, collect and inspect. They use
// every specifier the game and the engine classes use.
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Templates/SubclassOf.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ReflectionTestTypes.generated.h"

UENUM(BlueprintType)
enum class ETestMood : uint8
{
    Calm = 0,
    Alert = 1 UMETA(DisplayName = "On alert"),
    Panic = 4,
};

USTRUCT(BlueprintType)
struct FTestPair
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Count = 0;

    UPROPERTY()
    TObjectPtr<UObject> Ref;
};

// A component-like class: editable references to it are instanced.
UCLASS(DefaultToInstanced)
class UTestPart : public UObject
{
    GENERATED_BODY()
public:
    UTestPart();

    UPROPERTY()
    int32 Value = 3;

    // For each construction in order: whether it made a default object or archetype.
    static TArray<int32>& ConstructedAsDefault();
};

UCLASS(config = Game, notplaceable, transient)
class UTestBase : public UObject
{
    GENERATED_BODY()
public:
    UTestBase();

    UPROPERTY(EditAnywhere, Category = "Test")
    float BaseValue = 1.5f;

    UFUNCTION(BlueprintPure, Category = "Test")
    int32 GetBaseCount() const { return 11; }
};

UCLASS()
class UTestOwner : public UTestBase
{
    GENERATED_BODY()
public:
    UTestOwner();

    UFUNCTION(BlueprintPure, Category = "Test")
    FVector GetSpot() const;

    UFUNCTION(BlueprintPure)
    ETestMood GetMood() const { return Mood; }

    UFUNCTION(BlueprintPure)
    FText GetLabel() const;

    UFUNCTION(BlueprintCallable, Category = "Test")
    void Poke();

    UFUNCTION(BlueprintPure)
    UTestPart* GetPart() const { return Part; }

    UPROPERTY(EditAnywhere, Category = "Test")
    float Exposure = 8.3f;

    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UTestPart> Part;

    UPROPERTY(EditDefaultsOnly)
    TObjectPtr<UObject> Asset;

    UPROPERTY(BlueprintReadOnly)
    ETestMood Mood = ETestMood::Calm;

    UPROPERTY(BlueprintReadOnly)
    bool bHappy = true;

    UPROPERTY()
    TArray<TObjectPtr<UObject>> Held;

    UPROPERTY()
    UObject* RawHeld = nullptr;

    UPROPERTY()
    TSubclassOf<UTestPart> PartClass;

    UPROPERTY()
    TWeakObjectPtr<UObject> Watched;

    UPROPERTY(EditAnywhere)
    FVector Spot = FVector(1.0, 2.0, 3.0);

    UPROPERTY()
    FTestPair Pair;

    UPROPERTY()
    FString Title = TEXT("Owner");

    UPROPERTY()
    FName Tag;

    // Neither reflected nor kept alive.
    UObject* Unreflected = nullptr;
    enum class ENested : uint8
    {
        A,
        B
    };
    TArray<UObject*> UnreflectedList;
    int32 PokeCount = 0;

protected:
    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UTestPart> ProtectedPart;

private:
    UPROPERTY()
    int32 Secret = 7;

    UPROPERTY(EditInstanceOnly, meta = (AllowPrivateAccess = "true"))
    double Precise = 0.25;
};

UCLASS(Abstract)
class UTestAbstract : public UObject
{
    GENERATED_BODY()
};

UCLASS(placeable)
class UTestPlaceable : public UTestBase
{
    GENERATED_BODY()
};

// Counts its destruction steps and reports a reference the reflection does not see.
UCLASS()
class UTestTracked : public UObject
{
    GENERATED_BODY()
public:
    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
    void BeginDestroy() override;
    void FinishDestroy() override;
    ~UTestTracked() override;

    UObject* Reported = nullptr;
    UObject* Plain = nullptr;

    struct FLog
    {
        int32 BeginDestroyed = 0;
        int32 FinishDestroyed = 0;
        int32 Destructed = 0;
    };
    static FLog& Log();
};

// Its constructor makes whatever subobjects the test asks for.
UCLASS()
class UTestSubobjectMaker : public UObject
{
    GENERATED_BODY()
public:
    UTestSubobjectMaker();

    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UTestPart> First;

    UPROPERTY(VisibleAnywhere)
    TObjectPtr<UTestPart> Second;

    static bool bUseSameNameTwice;
};

// The older body macro, which declares the constructor taking an FObjectInitializer.
UCLASS()
class UTestLegacyBody : public UObject
{
    GENERATED_UCLASS_BODY()

    UPROPERTY()
    int32 Level = 0;
};
