// UTexture: an image a material or the canvas can draw. Its render resource exists
// only while the texture has pixel data: GetResource() is null for a texture that was
// made empty or whose pixels were dropped, and callers must test it before drawing.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

class UTexture;

enum EPixelFormat : uint8
{
    PF_Unknown,
    PF_B8G8R8A8,
    PF_R8G8B8A8,
};

// What a renderer draws from: the size and the RGBA8 rows of the owning texture.
class ENGINE_API FTextureResource
{
public:
    explicit FTextureResource(const UTexture* InOwner) : Owner(InOwner) {}
    virtual ~FTextureResource() = default;

    virtual uint32 GetSizeX() const;
    virtual uint32 GetSizeY() const;
    // Rows top to bottom, 4 bytes per pixel (R, G, B, A).
    const uint8* GetPixels() const;

private:
    const UTexture* Owner;
};

UCLASS(Abstract)
class ENGINE_API UTexture : public UObject
{
    GENERATED_BODY()

public:
    UTexture();
    virtual ~UTexture() override;

    FTextureResource* GetResource() { return Resource; }
    const FTextureResource* GetResource() const { return Resource; }

    virtual uint32 GetSurfaceWidth() const { return 0; }
    virtual uint32 GetSurfaceHeight() const { return 0; }
    // RGBA8, rows top to bottom; empty when the texture has no pixels.
    virtual const TArray<uint8>& GetPixelData() const;

    // Makes or drops the render resource to match the pixel data.
    void UpdateResource();

    bool SRGB = true;

private:
    FTextureResource* Resource = nullptr;
};
