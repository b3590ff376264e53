/*
 * Holds texture pixels in main memory and the resource object through which they are read. The
 * resource stores no copy: its size and pixel calls go back to the owning texture. UpdateResource
 * keeps the rule that a resource exists only while the texture has a size and pixels, so it must
 * run after a change to either.
 */
#include "Engine/Texture.h"
#include "Engine/Texture2D.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogTexture, Log, All);

uint32 FTextureResource::GetSizeX() const
{
    return Owner->GetSurfaceWidth();
}

uint32 FTextureResource::GetSizeY() const
{
    return Owner->GetSurfaceHeight();
}

const uint8* FTextureResource::GetPixels() const
{
    return Owner->GetPixelData().GetData();
}

UTexture::UTexture() = default;

UTexture::~UTexture()
{
    delete Resource;
}

const TArray<uint8>& UTexture::GetPixelData() const
{
    // Stands for having no pixels, which UpdateResource takes as a reason to hold no resource.
    static const TArray<uint8> None;
    return None;
}

// An existing resource is kept when pixels are replaced, so pointers to it stay valid, but a
// pointer from GetPixels may not.
void UTexture::UpdateResource()
{
    const bool bHasPixels = GetSurfaceWidth() > 0 && GetSurfaceHeight() > 0 && !GetPixelData().IsEmpty();
    if (bHasPixels && !Resource)
    {
        Resource = new FTextureResource(this);
    }
    else if (!bHasPixels && Resource)
    {
        delete Resource;
        Resource = nullptr;
    }
}

namespace
{
    bool IsValidTextureSize(int32 SizeX, int32 SizeY)
    {
        return SizeX > 0 && SizeY > 0 && SizeX <= UTexture2D::MaxTextureSize && SizeY <= UTexture2D::MaxTextureSize;
    }
} // namespace

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
    if (!IsValidTextureSize(InSizeX, InSizeY))
    {
        UE_LOG(LogTexture, Warning, TEXT("UTexture2D::CreateTransient: invalid size %d x %d"), InSizeX, InSizeY);
        return nullptr;
    }
    if (InFormat != PF_R8G8B8A8 && InFormat != PF_B8G8R8A8)
    {
        UE_LOG(LogTexture, Warning, TEXT("UTexture2D::CreateTransient: only 8-bit RGBA formats are supported"));
        return nullptr;
    }
    UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
    TArray<uint8> Zeros;
    // Four bytes per pixel, so 2 x 3 needs 24.
    Zeros.SetNumZeroed(InSizeX * InSizeY * 4);
    Texture->SetPixelsRGBA8(InSizeX, InSizeY, Zeros);
    // Set afterwards because SetPixelsRGBA8 leaves the format alone; zero bytes read the same in
    // either channel order.
    Texture->PixelFormat = InFormat;
    return Texture;
}

UTexture2D* UTexture2D::CreateFromRGBA8(int32 InSizeX, int32 InSizeY, const TArray<uint8>& InPixels, UObject* Outer,
                                        FName InName)
{
    // The size test comes first, so the byte count is worked out only for sizes in range.
    if (!IsValidTextureSize(InSizeX, InSizeY) || InPixels.Num() != InSizeX * InSizeY * 4)
    {
        UE_LOG(LogTexture, Warning, TEXT("UTexture2D::CreateFromRGBA8: %d bytes do not make a %d x %d RGBA8 image"),
               InPixels.Num(), InSizeX, InSizeY);
        return nullptr;
    }
    UTexture2D* Texture = NewObject<UTexture2D>(Outer ? Outer : GetTransientPackage(), InName);
    Texture->SetPixelsRGBA8(InSizeX, InSizeY, InPixels);
    return Texture;
}

bool UTexture2D::SetPixelsRGBA8(int32 InSizeX, int32 InSizeY, const TArray<uint8>& InPixels)
{
    // Checked before anything is written, so a refused call leaves the old image whole.
    if (!IsValidTextureSize(InSizeX, InSizeY) || InPixels.Num() != InSizeX * InSizeY * 4)
    {
        UE_LOG(LogTexture, Warning, TEXT("%s: %d bytes do not make a %d x %d RGBA8 image; pixels unchanged"),
               *GetPathName(), InPixels.Num(), InSizeX, InSizeY);
        return false;
    }
    SizeX = InSizeX;
    SizeY = InSizeY;
    Pixels = InPixels;
    UpdateResource();
    return true;
}

void UTexture2D::ClearPixels()
{
    // Size and pixels go before UpdateResource, which then deletes the resource; pointers to it
    // die here.
    SizeX = 0;
    SizeY = 0;
    Pixels.Empty();
    UpdateResource();
}
