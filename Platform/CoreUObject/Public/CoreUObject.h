// Everything of the object model in one include: objects, classes, properties,
// pointers, casts, iteration, garbage collection, loading and script access.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UObjectHash.h"
#include "UObject/GarbageCollection.h"
#include "UObject/GCObject.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/AssetLoaderRegistry.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/ScriptAccess.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
