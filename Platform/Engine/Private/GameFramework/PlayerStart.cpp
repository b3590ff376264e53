/*
 * Gives the player start a bare scene component as its root, which is what holds the actor's
 * transform.
 */
#include "GameFramework/PlayerStart.h"
#include "Components/SceneComponent.h"

APlayerStart::APlayerStart()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComp"));
}
