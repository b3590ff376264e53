/*
 * Links a controller to the pawn it drives and keeps it listed in its world. The link has two
 * sides, Pawn here and the controller stored on the pawn; Possess and UnPossess keep them in step,
 * while SetPawn writes only this side.
 */
#include "GameFramework/Controller.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"

DEFINE_LOG_CATEGORY_STATIC(LogController, Log, All);

AController::AController() {}

void AController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (UWorld* World = GetWorld())
    {
        World->AddController(this);
    }
}

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Other end reasons leave the pawn link in place.
    if (EndPlayReason == EEndPlayReason::Destroyed)
    {
        UnPossess();
    }
    if (UWorld* World = GetWorld())
    {
        World->RemoveController(this);
    }
    Super::EndPlay(EndPlayReason);
}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn)
    {
        UE_LOG(LogController, Warning, TEXT("Possess: %s was given no pawn."), *GetName());
        return;
    }
    if (!IsValid(InPawn) || InPawn->IsActorBeingDestroyed())
    {
        UE_LOG(LogController, Warning, TEXT("Possess: %s cannot take %s, which is being destroyed."), *GetName(),
               *InPawn->GetName());
        return;
    }
    // Both sides must agree to skip the work; after a bare SetPawn only one does, so possession
    // still runs in full.
    if (InPawn == Pawn && InPawn->GetController() == this)
    {
        return;
    }
    if (Pawn && Pawn != InPawn)
    {
        UnPossess();
    }
    // A pawn has one controller, so the previous one lets go first.
    if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
    {
        Previous->UnPossess();
    }
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (Pawn)
    {
        OnUnPossess();
    }
}

void AController::OnPossess(APawn* InPawn)
{
    // Restart comes last, when the link and control rotation are already set.
    SetPawn(InPawn);
    InPawn->PossessedBy(this);
    SetControlRotation(InPawn->GetActorRotation());
    InPawn->Restart();
}

void AController::OnUnPossess()
{
    if (Pawn)
    {
        // Kept because SetPawn clears the member.
        APawn* Previous = Pawn;
        SetPawn(nullptr);
        if (Previous->GetController() == this)
        {
            Previous->UnPossessed();
        }
    }
}

void AController::SetPawn(APawn* InPawn)
{
    Pawn = InPawn;
}

void AController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
    SetActorLocationAndRotation(NewLocation, NewRotation);
    SetControlRotation(NewRotation);
}
