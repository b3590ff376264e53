// The asset loaders that LoadObject asks for what it cannot find. A loader (the
// Engine registers one that reads Content/) gets the requested class and path, makes
// the object inside the package CreatePackage(PackageName) gives, named ObjectName,
// and returns it, or returns null when it cannot provide that path. Loaders are
// asked in the order they were added; the first object that is of the requested
// class wins. The object stays in its package, so the next LoadObject finds it
// instead of loading again. Loaders run on the game thread.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <functional>

class UClass;
class UObject;

struct FAssetLoadRequest
{
    // The class asked for (UObject when the caller did not care).
    const UClass* Class = nullptr;
    // "/Game/Art/Surfaces/MI_Wall.MI_Wall".
    FString ObjectPath;
    // "/Game/Art/Surfaces/MI_Wall".
    FString PackageName;
    // "MI_Wall".
    FString ObjectName;
    uint32 LoadFlags = 0;
};

using FAssetLoaderFunction = std::function<UObject*(const FAssetLoadRequest& Request)>;

class COREUOBJECT_API FAssetLoaderRegistry
{
public:
    static FAssetLoaderRegistry& Get();

    // Returns a handle for RemoveLoader.
    int32 AddLoader(FName LoaderName, FAssetLoaderFunction Loader);
    void RemoveLoader(int32 Handle);
    int32 NumLoaders() const { return Loaders.Num(); }

    // Asks each loader in turn; null when none provides the object.
    UObject* Load(const FAssetLoadRequest& Request) const;

    // A hidden object path is answered with null without asking any loader, as if no
    // content provided it: tests run with an asset missing that is otherwise always
    // there. An object already loaded from the path is still found by LoadObject.
    void HideAsset(const FString& ObjectPath);
    void UnhideAsset(const FString& ObjectPath);

private:
    struct FEntry
    {
        int32 Handle;
        FName Name;
        FAssetLoaderFunction Function;
    };
    TArray<FEntry> Loaders;
    TArray<FString> HiddenAssets;
    int32 NextHandle = 1;
};

inline int32 RegisterAssetLoader(FName LoaderName, FAssetLoaderFunction Loader)
{
    return FAssetLoaderRegistry::Get().AddLoader(LoaderName, std::move(Loader));
}
