// Reflected types for the component tests.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ComponentTestTypes.generated.h"

// Looks one asset up in its constructor with the constructor-time finder, as the
// game's actors do. The class default object, built before any test sets a path,
// looks nothing up.
UCLASS()
class UComponentTestFinder : public UObject
{
    GENERATED_BODY()

public:
    UComponentTestFinder();

    // What the next construction looks up; nothing when null.
    static const TCHAR* PathToFind;

    UPROPERTY()
    TObjectPtr<UObject> Found;

    bool bSucceeded = false;
};
