/*
 * Stores vector parameters on materials and lets instances override them. The base material at the
 * end of the parent chain decides which parameter names exist; an instance refuses to read or set
 * others. A read takes the nearest override and then climbs through the parents to the base
 * default. Dynamic instances must get their parent before values are set, because without one no
 * name is known.
 */
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogMaterial, Log, All);

namespace
{
    // The pointer leads into the array itself, so it is good only until that array changes.
    const FVectorParameterValue* FindVectorValue(const TArray<FVectorParameterValue>& Values, FName Name)
    {
        for (const FVectorParameterValue& Value : Values)
        {
            if (Value.ParameterInfo.Name == Name)
            {
                return &Value;
            }
        }
        return nullptr;
    }
} // namespace

// Fallback for material types that hold no parameters; OutValue is left untouched.
bool UMaterialInterface::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo,
                                                 FLinearColor& OutValue, bool bOveriddenOnly) const
{
    return false;
}

// Asks the base material and not the instance's own overrides, so a broken parent chain makes the
// answer false for each name.
bool UMaterialInterface::HasVectorParameter(FName ParameterName) const
{
    const UMaterial* Base = GetMaterial();
    return Base && !ParameterName.IsNone() && FindVectorValue(Base->GetVectorParameterDefaults(), ParameterName);
}

bool UMaterial::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
                                        bool bOveriddenOnly) const
{
    // A default is not an override, so an overrides-only search that climbs to the base material
    // ends here with false.
    if (bOveriddenOnly)
    {
        return false;
    }
    if (const FVectorParameterValue* Found = FindVectorValue(VectorParameters, ParameterInfo.Name))
    {
        OutValue = Found->ParameterValue;
        return true;
    }
    return false;
}

void UMaterial::SetVectorParameterDefault(FName ParameterName, const FLinearColor& DefaultValue)
{
    if (ParameterName.IsNone())
    {
        UE_LOG(LogMaterial, Warning, TEXT("%s: a vector parameter needs a name"), *GetName());
        return;
    }
    // Updating in place keeps names unique, which FindVectorValue relies on, as it returns the
    // first match.
    for (FVectorParameterValue& Value : VectorParameters)
    {
        if (Value.ParameterInfo.Name == ParameterName)
        {
            Value.ParameterValue = DefaultValue;
            return;
        }
    }
    FVectorParameterValue& Added = VectorParameters.Emplace_GetRef();
    Added.ParameterInfo.Name = ParameterName;
    Added.ParameterValue = DefaultValue;
}

// Domain has no effect: the same engine material is loaded for each value.
UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain Domain)
{
    return LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineMaterials/DefaultMaterial.DefaultMaterial"));
}

UMaterial* UMaterialInstance::GetMaterial()
{
    return Parent ? Parent->GetMaterial() : nullptr;
}

const UMaterial* UMaterialInstance::GetMaterial() const
{
    // The cast to const selects the const overload; Parent.Get() alone would call the non-const
    // one.
    return Parent ? static_cast<const UMaterialInterface*>(Parent.Get())->GetMaterial() : nullptr;
}

// Suppose the base default is red, the parent instance sets blue and this one sets nothing: the
// read returns blue. On failure OutValue keeps what the caller put in it.
bool UMaterialInstance::GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo,
                                                FLinearColor& OutValue, bool bOveriddenOnly) const
{
    if (!HasVectorParameter(ParameterInfo.Name))
    {
        return false;
    }
    if (const FVectorParameterValue* Found = FindVectorValue(VectorParameterValues, ParameterInfo.Name))
    {
        OutValue = Found->ParameterValue;
        return true;
    }
    return Parent && Parent->GetVectorParameterValue(ParameterInfo, OutValue, bOveriddenOnly);
}

bool UMaterialInstance::IsDependent(const UMaterialInterface* Other) const
{
    return Other == this || (Parent && Parent->IsDependent(Other));
}

bool UMaterialInstance::SetParentInternal(UMaterialInterface* NewParent)
{
    // A loop of parents would make GetMaterial and the value lookup recurse without end. If A has
    // parent B, giving B the parent A is refused, since A's chain reaches B. An instance cannot be
    // its own parent either, while null is accepted and detaches it.
    if (NewParent && NewParent->IsDependent(this))
    {
        UE_LOG(LogMaterial, Error, TEXT("%s: %s cannot be its parent, its chain leads back here"), *GetPathName(),
               *NewParent->GetPathName());
        return false;
    }
    Parent = NewParent;
    return true;
}

bool UMaterialInstance::SetVectorParameterValueInternal(const FMaterialParameterInfo& ParameterInfo,
                                                        const FLinearColor& Value)
{
    // Unknown names are dropped without a log, and the dynamic setters below ignore the returned
    // false. Overrides are matched by name alone, so a second set replaces the value but keeps the
    // ParameterInfo stored first.
    if (!HasVectorParameter(ParameterInfo.Name))
    {
        return false;
    }
    for (FVectorParameterValue& Existing : VectorParameterValues)
    {
        if (Existing.ParameterInfo.Name == ParameterInfo.Name)
        {
            Existing.ParameterValue = Value;
            return true;
        }
    }
    FVectorParameterValue& Added = VectorParameterValues.Emplace_GetRef();
    Added.ParameterInfo = ParameterInfo;
    Added.ParameterValue = Value;
    return true;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           FName Name)
{
    if (!ParentMaterial)
    {
        UE_LOG(LogMaterial, Warning, TEXT("UMaterialInstanceDynamic::Create: no parent material, nothing created"));
        return nullptr;
    }
    UObject* Outer = InOuter ? InOuter : GetTransientPackage();
    UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(Outer, Name);
    // Has to happen before the instance is handed out, as setting a value needs the chain to the
    // base material.
    Instance->SetParentInternal(ParentMaterial);
    return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    SetVectorParameterValueInternal(FMaterialParameterInfo(ParameterName), Value);
}

void UMaterialInstanceDynamic::SetVectorParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo,
                                                             const FLinearColor& Value)
{
    SetVectorParameterValueInternal(ParameterInfo, Value);
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
    // Transparent black is what callers get for an unknown parameter, so it cannot be told apart
    // from a parameter really set to that.
    FLinearColor Result(0.0f, 0.0f, 0.0f, 0.0f);
    GetVectorParameterValue(FMaterialParameterInfo(ParameterName), Result);
    return Result;
}

void UMaterialInstanceDynamic::CopyParameterOverrides(UMaterialInstance* MaterialInstance)
{
    // Old overrides go even when the source is null, so passing null acts as a reset.
    ClearParameterValuesInternal();
    if (!MaterialInstance)
    {
        return;
    }
    for (const FVectorParameterValue& Value : MaterialInstance->GetVectorParameterValues())
    {
        // Copies the source's own overrides, not those it inherits from its parents. Going through
        // the setter drops names that this instance's base material lacks.
        SetVectorParameterValueInternal(Value.ParameterInfo, Value.ParameterValue);
    }
}
