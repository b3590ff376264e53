// UMaterialInterface: anything a mesh can be drawn with. A material (UMaterial) is the
// base of a chain: it declares the named parameters and their defaults; a material
// instance names a parent and overrides some of those parameters. A lookup walks the
// chain from the instance towards the base and answers the first override found, else
// the base's default. A parameter that the base material does not declare does not
// exist: looking it up fails and setting it is ignored, as the engine does. The chain
// never loops: an instance refuses a parent whose chain leads back to it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;

// Names one material parameter. Built implicitly from a name, as the game passes them.
struct FMaterialParameterInfo
{
    FMaterialParameterInfo() = default;
    FMaterialParameterInfo(FName InName) : Name(InName) {}
    FMaterialParameterInfo(const TCHAR* InName) : Name(InName) {}

    bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name; }

    FName Name;
};

using FHashedMaterialParameterInfo = FMaterialParameterInfo;

// One vector parameter value, an override in an instance or a default in a material.
struct FVectorParameterValue
{
    FMaterialParameterInfo ParameterInfo;
    FLinearColor ParameterValue = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

UCLASS(Abstract)
class ENGINE_API UMaterialInterface : public UObject
{
    GENERATED_BODY()

public:
    // The base material at the end of the parent chain; null for an instance without a parent.
    virtual UMaterial* GetMaterial() { return nullptr; }
    virtual const UMaterial* GetMaterial() const { return nullptr; }
    UMaterial* GetBaseMaterial() { return GetMaterial(); }

    // The value the chain gives the parameter; false when the base does not declare it.
    // With bOveriddenOnly only instance overrides count, not the base's default.
    virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
                                         bool bOveriddenOnly = false) const;

    // Whether the base material declares the vector parameter.
    bool HasVectorParameter(FName ParameterName) const;

    // Whether Other appears in this material's chain (this one included).
    virtual bool IsDependent(const UMaterialInterface* Other) const { return Other == this; }
};
