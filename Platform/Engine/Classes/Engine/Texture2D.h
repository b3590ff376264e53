// UTexture2D: a two-dimensional RGBA8 image in memory. Pixels are set whole
// (SetPixelsRGBA8 or the creation helpers) and checked against the size: a buffer of
// the wrong length is refused with a log line and the texture keeps what it had.
// Content loaders (an image decoder) build textures through the same calls.
// LoadObject<UTexture2D>("/Game/Dir/T_Name.T_Name") reads Content/Dir/T_Name.png (any
// PNG colour type and depth, decoded to 8-bit RGBA); a PNG that cannot be decoded is
// logged and the texture is missing (null). A loaded texture has its render resource.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Texture2D.generated.h"

UCLASS()
class ENGINE_API UTexture2D : public UTexture
{
    GENERATED_BODY()

public:
    // A texture of the given size filled with transparent black; null, with a log
    // line, for a size that is not positive or above 16384.
    static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_R8G8B8A8,
                                       const FName InName = NAME_None);
    // A texture holding Pixels (SizeX * SizeY * 4 bytes, RGBA, rows top to bottom);
    // null, with a log line, when the size or the buffer is wrong.
    static UTexture2D* CreateFromRGBA8(int32 InSizeX, int32 InSizeY, const TArray<uint8>& Pixels,
                                       UObject* Outer = nullptr, FName InName = NAME_None);

    // Replaces size and pixels; false, with nothing changed, when they do not match.
    bool SetPixelsRGBA8(int32 InSizeX, int32 InSizeY, const TArray<uint8>& Pixels);
    // Drops the pixels (and so the render resource).
    void ClearPixels();

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    EPixelFormat GetPixelFormat() const { return PixelFormat; }
    virtual uint32 GetSurfaceWidth() const override { return static_cast<uint32>(SizeX); }
    virtual uint32 GetSurfaceHeight() const override { return static_cast<uint32>(SizeY); }
    virtual const TArray<uint8>& GetPixelData() const override { return Pixels; }

    // The largest side a texture may have.
    static constexpr int32 MaxTextureSize = 16384;

private:
    int32 SizeX = 0;
    int32 SizeY = 0;
    EPixelFormat PixelFormat = PF_R8G8B8A8;
    TArray<uint8> Pixels;
};
