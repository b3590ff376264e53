/*
 * Serves "/Game/" requests from PNG files, using libpng's simplified API. The path comes from the
 * text loader's rules with the extension swapped, so both loaders accept the same names.
 * LoadFromContent decodes the whole image into memory first and makes the texture only afterwards,
 * so a bad file leaves no object behind. A static object registers the loader, as for text assets.
 */
#include "Assets/TextAssetLoader.h"
#include "Engine/Texture2D.h"
#include "Misc/Paths.h"

#include <png.h>

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogTextureAsset, Log, All);

namespace VimbelTextureAssets
{
    namespace
    {
        // The PNG beside where the request's text asset would be.
        FString GetPngFile(const FAssetLoadRequest& Request)
        {
            // An empty result means the request was refused; it must be passed on, as there is no
            // extension to cut off.
            const FString TextFile = VimbelTextAssets::GetContentFile(Request);
            if (TextFile.IsEmpty())
            {
                return FString();
            }
            // ".vasset" is 7 characters, so "Art/T_Wall.vasset" becomes "Art/T_Wall" and then
            // "Art/T_Wall.png".
            return TextFile.LeftChop(FCString::Strlen(VimbelTextAssets::Extension)) + TEXT(".png");
        }

        // Decodes any PNG to RGBA8, rows top to bottom; false with the reason in OutError.
        bool DecodePng(const FString& FilePath, int32& OutSizeX, int32& OutSizeY, TArray<uint8>& OutPixels,
                       FString& OutError)
        {
            png_image Image;
            // libpng requires a zeroed structure with the version set before the first call.
            std::memset(&Image, 0, sizeof(Image));
            Image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&Image, FilePath.ToUtf8().c_str()))
            {
                OutError = FString(Image.message);
                png_image_free(&Image);
                return false;
            }
            // The header has been read but no pixels yet, so a bad size is refused before memory
            // is allocated for it.
            if (Image.width == 0 || Image.height == 0 || Image.width > UTexture2D::MaxTextureSize ||
                Image.height > UTexture2D::MaxTextureSize)
            {
                OutError = FString::Printf(TEXT("%u x %u pixels is not a texture size (1..%d)"), Image.width,
                                           Image.height, UTexture2D::MaxTextureSize);
                png_image_free(&Image);
                return false;
            }
            // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before
            // PNG_IMAGE_SIZE, which depends on it: 256 x 128 pixels at 4 bytes each give 131072
            // bytes.
            Image.format = PNG_FORMAT_RGBA;
            OutPixels.SetNumZeroed(static_cast<int32>(PNG_IMAGE_SIZE(Image)));
            // A row stride of 0 means tightly packed rows, top row first. On success libpng
            // releases its own state, so only the failure paths call png_image_free.
            if (!png_image_finish_read(&Image, nullptr, OutPixels.GetData(), 0, nullptr))
            {
                OutError = FString(Image.message);
                png_image_free(&Image);
                return false;
            }
            OutSizeX = static_cast<int32>(Image.width);
            OutSizeY = static_cast<int32>(Image.height);
            return true;
        }
    } // namespace

    UObject* LoadFromContent(const FAssetLoadRequest& Request)
    {
        const FString FilePath = GetPngFile(Request);
        // A missing PNG is normal, as another loader may have the asset, so it returns null
        // without a log line.
        if (FilePath.IsEmpty() || !FPaths::FileExists(FilePath))
        {
            return nullptr;
        }
        int32 SizeX = 0;
        int32 SizeY = 0;
        TArray<uint8> Pixels;
        FString Error;
        if (!DecodePng(FilePath, SizeX, SizeY, Pixels, Error))
        {
            UE_LOG(LogTextureAsset, Error, TEXT("%s: cannot be read as PNG (%s); %s is treated as missing"), *FilePath,
                   *Error, *Request.ObjectPath);
            return nullptr;
        }
        // Null when the request wants a class that UTexture2D does not derive from;
        // CreateAssetObject has already logged it.
        UTexture2D* Texture = Cast<UTexture2D>(VimbelTextAssets::CreateAssetObject(UTexture2D::StaticClass(), Request));
        if (!Texture)
        {
            return nullptr;
        }
        // libpng's 8-bit formats deliver sRGB-encoded colour, so the texture is marked to match.
        Texture->SRGB = true;
        Texture->SetPixelsRGBA8(SizeX, SizeY, Pixels);
        return Texture;
    }

    namespace
    {
        struct FRegisterPngLoader
        {
            FRegisterPngLoader() { RegisterAssetLoader(FName(TEXT("PngContent")), &LoadFromContent); }
        };
        FRegisterPngLoader GRegisterPngLoader;
    } // namespace
} // namespace VimbelTextureAssets
