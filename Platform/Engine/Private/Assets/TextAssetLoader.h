// Loads "/Game/..." assets from our stand-in text files under the project's Content/
// folder: "/Game/Art/Surfaces/MI_Wall.MI_Wall" is Content/Art/Surfaces/MI_Wall.vasset.
// A file starts with "Class <Kind>" (Material, MaterialInstanceConstant, StaticMesh,
// SkeletalMesh, AnimSequence); the statements of each kind are described in
// Content/README.md. A file is read whole and checked before any object is made: a file
// that cannot be read, that names an unknown kind, or that has a bad line is logged
// with its path and line and gives null, never a half-built asset. A missing file also
// gives null, silently (the object loader reports what nobody could provide).
#pragma once

#include "CoreMinimal.h"
#include "UObject/AssetLoaderRegistry.h"

class FTextAssetReader;
class UClass;

namespace VimbelTextAssets
{
    // The extension of our text assets.
    inline const TCHAR* const Extension = TEXT(".vasset");

    // The content file of a "/Game/" request; empty when the path is not one we serve.
    FString GetContentFile(const FAssetLoadRequest& Request);

    // The registered loader: reads the request's content file and builds the asset.
    UObject* LoadFromContent(const FAssetLoadRequest& Request);

    // Builds the asset described by Text (read from FilePath, named in log lines).
    UObject* LoadFromText(const FAssetLoadRequest& Request, const FString& FilePath, const FString& Text);

    // Kind builders: called with the reader past the "Class" line; each reads the rest
    // of the file, then makes the object in the request's package. Null after a logged failure.
    UObject* BuildMaterial(FTextAssetReader& Reader, const FAssetLoadRequest& Request);
    UObject* BuildMaterialInstanceConstant(FTextAssetReader& Reader, const FAssetLoadRequest& Request);
    UObject* BuildStaticMesh(FTextAssetReader& Reader, const FAssetLoadRequest& Request);
    UObject* BuildSkeletalMesh(FTextAssetReader& Reader, const FAssetLoadRequest& Request);
    UObject* BuildAnimSequence(FTextAssetReader& Reader, const FAssetLoadRequest& Request);

    // Makes the asset object of a request: class Class, in its package, named after it.
    UObject* CreateAssetObject(const UClass* Class, const FAssetLoadRequest& Request);

    // Shared statement readers: "r g b [a]" from value First on, and rotators as
    // "pitch yaw roll" in degrees.
    bool ReadColor(FTextAssetReader& Reader, int32 First, FLinearColor& OutColor);
    bool ReadVector(FTextAssetReader& Reader, int32 First, FVector& OutVector);
    bool ReadRotator(FTextAssetReader& Reader, int32 First, FRotator& OutRotator);
} // namespace VimbelTextAssets
