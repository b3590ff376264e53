// AController: the will behind a pawn. It possesses at most one pawn (GetPawn) and
// holds the control rotation, the direction the player or AI wants to look in, which
// is independent of the pawn's own rotation. Controllers register with their world
// while they live in it (UWorld::GetPlayerControllerIterator).
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;

UCLASS(Abstract, notplaceable)
class ENGINE_API AController : public AActor
{
    GENERATED_BODY()

public:
    AController();

    virtual void PostInitializeComponents() override;
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // Takes InPawn, releasing the previous pawn and InPawn's previous controller first.
    // A null, destroyed or already-possessed-by-this pawn is logged or ignored.
    void Possess(APawn* InPawn);
    void UnPossess();

    APawn* GetPawn() const { return Pawn; }
    template <class T>
    T* GetPawn() const
    {
        return Cast<T>(Pawn);
    }
    virtual void SetPawn(APawn* InPawn);

    virtual FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
    virtual void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);

    virtual bool IsLocalController() const { return true; }
    bool IsPlayerController() const { return bIsPlayerController; }
    bool IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

protected:
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();

    UPROPERTY()
    TObjectPtr<APawn> Pawn;

    FRotator ControlRotation;
    bool bIsPlayerController = false;
};
