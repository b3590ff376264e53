// UPackage: the top-level outer of objects. Script packages ("/Script/<Module>") hold
// a module's classes and enums and are made when the module registers; content
// packages ("/Game/Dir/Asset") hold what the asset loaders made; the transient package
// ("/Engine/Transient") holds objects made without an outer. A package has no outer,
// and is kept alive by the objects inside it (or, for script packages and the
// transient package, for the whole process).
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

class COREUOBJECT_API UPackage : public UObject
{
public:
    using Super = UObject;
    using ThisClass = UPackage;
    static UClass* StaticClass();

    UPackage() = default;

    // True for "/Script/..." packages.
    bool IsScriptPackage() const;
};
