/*
 * Runs a constructor-time asset lookup on a static path, which must be set before the object is
 * created.
 */
#include "ComponentTestTypes.h"
#include "UObject/ConstructorHelpers.h"

const TCHAR* UComponentTestFinder::PathToFind = nullptr;

UComponentTestFinder::UComponentTestFinder()
{
    if (PathToFind)
    {
        ConstructorHelpers::FObjectFinder<UObject> Finder(PathToFind);
        bSucceeded = Finder.Succeeded();
        Found = Finder.Object;
    }
}
