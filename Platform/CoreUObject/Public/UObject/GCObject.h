// FGCObject: a non-object that holds objects. While it exists, the garbage collector
// asks it for its references (AddReferencedObjects) and keeps them alive; references
// it reports by reference are cleared when their object is marked as garbage. It
// registers itself on construction and leaves on destruction.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/GarbageCollection.h"

class COREUOBJECT_API FGCObject
{
public:
    FGCObject();
    FGCObject(const FGCObject&);
    FGCObject& operator=(const FGCObject&) { return *this; }
    virtual ~FGCObject();

    virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
    // Who holds the references, for logs.
    virtual FString GetReferencerName() const = 0;
};
