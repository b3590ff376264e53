// UMaterial: the base of every material chain. It declares its vector parameters with
// their defaults; nothing outside this list can be set on an instance of it. In place
// of a material graph it records how a renderer colours a surface with it: the shading
// model and which vector parameters give the base colour and the emission (either may
// be none; then BaseColor and black are used).
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

enum EMaterialShadingModel : uint8
{
    MSM_Unlit,
    MSM_DefaultLit,
};

enum EMaterialDomain : uint8
{
    MD_Surface,
    MD_DeferredDecal,
    MD_LightFunction,
    MD_Volume,
    MD_PostProcess,
    MD_UI,
};

UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
    GENERATED_BODY()

public:
    virtual UMaterial* GetMaterial() override { return this; }
    virtual const UMaterial* GetMaterial() const override { return this; }
    virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
                                         bool bOveriddenOnly = false) const override;

    // Declares a vector parameter, or changes the default of one already declared.
    void SetVectorParameterDefault(FName ParameterName, const FLinearColor& DefaultValue);
    const TArray<FVectorParameterValue>& GetVectorParameterDefaults() const { return VectorParameters; }

    // The engine's fallback surface material (/Engine/EngineMaterials/DefaultMaterial).
    static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);

    EMaterialShadingModel ShadingModel = MSM_DefaultLit;
    EMaterialDomain MaterialDomain = MD_Surface;
    FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
    FName BaseColorParameter;
    FName EmissiveColorParameter;

private:
    TArray<FVectorParameterValue> VectorParameters;
};
