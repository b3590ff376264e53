/*
 * Turns the text form of a material or a material instance into an object. Both builders first
 * read all statements into local values and create the object only once the reader reports no
 * failure, so a faulty text leaves no half-filled asset behind. An instance also needs its parent
 * loaded and set before its overrides, because the parent chain decides which parameters exist.
 */
#include "Assets/TextAssetLoader.h"
#include "Assets/TextAssetReader.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"

namespace VimbelTextAssets
{
    UObject* BuildMaterial(FTextAssetReader& Reader, const FAssetLoadRequest& Request)
    {
        EMaterialShadingModel ShadingModel = MSM_DefaultLit;
        // Opaque mid grey with default lighting is what a material gets when its text leaves these
        // statements out.
        FLinearColor BaseColor(0.5f, 0.5f, 0.5f, 1.0f);
        FName BaseColorParameter;
        FName EmissiveColorParameter;
        TArray<FVectorParameterValue> Parameters;

        while (Reader.NextLine())
        {
            // The value count is part of each condition, so a known keyword with a wrong count
            // falls through to the last branch. The HasFailed test there keeps an earlier error
            // from being followed by a misleading "unknown statement".
            if (Reader.IsKeyword(TEXT("ShadingModel")) && Reader.ExpectValues(1, 1))
            {
                if (Reader.GetValue(0) == TEXT("Unlit"))
                {
                    ShadingModel = MSM_Unlit;
                }
                else if (Reader.GetValue(0) == TEXT("DefaultLit"))
                {
                    ShadingModel = MSM_DefaultLit;
                }
                else
                {
                    Reader.Fail(
                        FString::Printf(TEXT("unknown shading model '%s' (Unlit or DefaultLit)"), *Reader.GetValue(0)));
                }
            }
            else if (Reader.IsKeyword(TEXT("BaseColor")) && Reader.ExpectValues(3, 4))
            {
                ReadColor(Reader, 0, BaseColor);
            }
            else if (Reader.IsKeyword(TEXT("Vector")) && Reader.ExpectValues(4, 5))
            {
                // The name is value 0 and the colour starts at value 1, so "Vector Tint 1 0 0" has
                // four values and a fifth is the alpha.
                FVectorParameterValue& Parameter = Parameters.Emplace_GetRef();
                Parameter.ParameterInfo.Name = FName(*Reader.GetValue(0));
                ReadColor(Reader, 1, Parameter.ParameterValue);
            }
            else if (Reader.IsKeyword(TEXT("BaseColorParameter")) && Reader.ExpectValues(1, 1))
            {
                BaseColorParameter = FName(*Reader.GetValue(0));
            }
            else if (Reader.IsKeyword(TEXT("EmissiveColorParameter")) && Reader.ExpectValues(1, 1))
            {
                EmissiveColorParameter = FName(*Reader.GetValue(0));
            }
            else if (!Reader.HasFailed())
            {
                Reader.Fail(FString::Printf(TEXT("unknown statement '%s' in a Material"), *Reader.GetKeyword()));
            }
        }
        if (Reader.HasFailed())
        {
            return nullptr;
        }
        UMaterial* Material = Cast<UMaterial>(CreateAssetObject(UMaterial::StaticClass(), Request));
        if (!Material)
        {
            return nullptr;
        }
        Material->ShadingModel = ShadingModel;
        Material->BaseColor = BaseColor;
        Material->BaseColorParameter = BaseColorParameter;
        Material->EmissiveColorParameter = EmissiveColorParameter;
        // The parameters named as colour sources above get their defaults here; the order of
        // statements in the text does not matter, since all of them have been read by now.
        for (const FVectorParameterValue& Parameter : Parameters)
        {
            Material->SetVectorParameterDefault(Parameter.ParameterInfo.Name, Parameter.ParameterValue);
        }
        return Material;
    }

    UObject* BuildMaterialInstanceConstant(FTextAssetReader& Reader, const FAssetLoadRequest& Request)
    {
        FString ParentPath;
        // The parent is loaded after the whole text has been read, when the reader is past its
        // line, so the number is kept for the error message.
        int32 ParentLine = 0;
        TArray<FVectorParameterValue> Overrides;
        // Runs parallel to Overrides, entry for entry, so a warning can name the line of the
        // override it concerns.
        TArray<int32> OverrideLines;

        while (Reader.NextLine())
        {
            if (Reader.IsKeyword(TEXT("Parent")) && Reader.ExpectValues(1, 1))
            {
                // An empty path means no Parent has been seen yet; the check after the loop relies
                // on the same convention.
                if (!ParentPath.IsEmpty())
                {
                    Reader.Fail(TEXT("a material instance has one Parent"));
                }
                ParentPath = Reader.GetValue(0);
                ParentLine = Reader.GetLineNumber();
            }
            else if (Reader.IsKeyword(TEXT("Vector")) && Reader.ExpectValues(4, 5))
            {
                FVectorParameterValue& Override = Overrides.Emplace_GetRef();
                Override.ParameterInfo.Name = FName(*Reader.GetValue(0));
                ReadColor(Reader, 1, Override.ParameterValue);
                OverrideLines.Add(Reader.GetLineNumber());
            }
            else if (!Reader.HasFailed())
            {
                Reader.Fail(FString::Printf(TEXT("unknown statement '%s' in a MaterialInstanceConstant"),
                                            *Reader.GetKeyword()));
            }
        }
        if (!Reader.HasFailed() && ParentPath.IsEmpty())
        {
            Reader.Fail(TEXT("a material instance needs a Parent"));
        }
        if (Reader.HasFailed())
        {
            return nullptr;
        }
        // Loading comes before creation, so a missing parent fails the load without making an
        // instance. The parent may itself be an instance, as the type asked for is the common
        // base.
        UMaterialInterface* Parent = LoadObject<UMaterialInterface>(nullptr, *ParentPath);
        if (!Parent)
        {
            Reader.FailAt(ParentLine, FString::Printf(TEXT("parent %s was not found"), *ParentPath));
            return nullptr;
        }
        UMaterialInstanceConstant* Instance =
            Cast<UMaterialInstanceConstant>(CreateAssetObject(UMaterialInstanceConstant::StaticClass(), Request));
        // SetParentEditorOnly can refuse, for example when the parent's chain leads back to this
        // instance; the load then gives null.
        if (!Instance || !Instance->SetParentEditorOnly(Parent))
        {
            return nullptr;
        }
        for (int32 i = 0; i < Overrides.Num(); ++i)
        {
            // A parameter the chain does not know costs only that override: it is logged with its
            // line and the remaining ones are still applied.
            if (!Instance->SetVectorParameterValueEditorOnly(Overrides[i].ParameterInfo, Overrides[i].ParameterValue))
            {
                UE_LOG(LogTextAsset, Warning, TEXT("%s:%d: %s has no vector parameter '%s'; ignored"),
                       *Reader.GetPath(), OverrideLines[i], *ParentPath, *Overrides[i].ParameterInfo.Name.ToString());
            }
        }
        return Instance;
    }
} // namespace VimbelTextAssets
