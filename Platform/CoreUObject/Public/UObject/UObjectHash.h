// Lookups over the live objects by outer and by class. Results skip objects being
// collected; garbage objects are included only when asked for.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "UObject/Object.h"

// Objects whose outer is Outer (and, with bIncludeNestedObjects, their inners).
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results,
                                         bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
// Objects of the class (and, with bIncludeDerivedClasses, its subclasses).
COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results,
                                       bool bIncludeDerivedClasses = true,
                                       EObjectFlags ExcludeFlags = RF_ClassDefaultObject);
// The object called ObjectName directly inside Outer, if it is a ClassToLookFor.
COREUOBJECT_API UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor = nullptr,
                                             FName NameToLookFor = NAME_None);
// Every registered class that is a child of Parent (not Parent itself).
COREUOBJECT_API void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
