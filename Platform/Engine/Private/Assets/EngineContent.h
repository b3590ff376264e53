// The engine's own content, made in code the first time it is asked for and kept for
// the whole process (rooted): the basic shapes /Engine/BasicShapes/Cube, Sphere and
// Cylinder (100 uu across, centred, with matching collision and drawn with
// BasicShapeMaterial), BasicShapeMaterial (vector parameter "Color"),
// /Engine/EngineMaterials/EmissiveMeshMaterial (unlit, "EmissiveColor") and
// /Engine/EngineMaterials/DefaultMaterial.
#pragma once

#include "CoreMinimal.h"
#include "UObject/AssetLoaderRegistry.h"

namespace VimbelEngineContent
{
    // The registered loader for "/Engine/" paths; null for anything it does not make.
    UObject* Load(const FAssetLoadRequest& Request);
} // namespace VimbelEngineContent
