/*
 * Turns a request for a "/Game/" asset into an engine object. LoadFromContent is the entry: it
 * maps the package name to a file, reads it whole and passes the text to LoadFromText, which picks
 * a builder by the kind in the first statement. Builders get the same reader and request, and can
 * use CreateAssetObject and the Read functions below. A list of object paths in progress is shared
 * by all loads, so nested loads can detect a cycle. Null at any stage means the asset was not
 * provided.
 */
#include "Assets/TextAssetLoader.h"
#include "Assets/TextAssetReader.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <fstream>
#include <sstream>

namespace VimbelTextAssets
{
    namespace
    {
        // Paths being loaded right now, to refuse a file that leads back to itself.
        TArray<FString>& LoadsInProgress()
        {
            // Built on first use, so a load that runs during static initialization still finds a
            // valid list. Callers get a reference because they add to and remove from this one
            // list.
            static TArray<FString> Paths;
            return Paths;
        }

        bool ReadFileToString(const FString& FilePath, FString& OutText, bool& bOutExists)
        {
            // Binary mode leaves "\r\n" as it is on disk; the reader later drops the '\r' as
            // whitespace. A file that cannot be opened for whatever reason counts as not existing.
            std::ifstream File(FilePath.ToUtf8(), std::ios::binary);
            bOutExists = File.is_open();
            if (!bOutExists)
            {
                return false;
            }
            std::ostringstream Buffer;
            // For an empty file this sets the fail bit on Buffer, not on File, so the read still
            // succeeds with empty text and LoadFromText reports the missing 'Class' line.
            Buffer << File.rdbuf();
            if (File.bad())
            {
                return false;
            }
            OutText = FString(Buffer.str());
            return true;
        }
    } // namespace

    FString GetContentFile(const FAssetLoadRequest& Request)
    {
        static const FString Root(TEXT("/Game/"));
        const FString& Package = Request.PackageName;
        // The package name becomes part of a disk path, so anything that could climb out of the
        // content folder or spell the same file in another way is refused. The trailing slash test
        // also refuses "/Game/" itself, which names no asset.
        if (!Package.StartsWith(Root, ESearchCase::CaseSensitive) ||
            Package.Contains(TEXT(".."), ESearchCase::CaseSensitive) ||
            Package.Contains(TEXT("\\"), ESearchCase::CaseSensitive) ||
            Package.Contains(TEXT("//"), ESearchCase::CaseSensitive) ||
            Package.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
        {
            return FString();
        }
        // Only the asset named after its package lives in a content file.
        if (!FPaths::GetBaseFilename(Package).Equals(Request.ObjectName, ESearchCase::CaseSensitive))
        {
            return FString();
        }
        // Root is 6 characters long, so "/Game/Art/MI_Wall" leaves "Art/MI_Wall". No separator is
        // added, so the content directory must end with a slash.
        return FPaths::ProjectContentDir() + Package.RightChop(Root.Len()) + Extension;
    }

    UObject* LoadFromContent(const FAssetLoadRequest& Request)
    {
        const FString FilePath = GetContentFile(Request);
        if (FilePath.IsEmpty())
        {
            return nullptr;
        }
        FString Text;
        bool bExists = false;
        if (!ReadFileToString(FilePath, Text, bExists))
        {
            // Only a file that opened and then failed to read is logged here; a file that did not
            // open stays silent.
            if (bExists)
            {
                UE_LOG(LogTextAsset, Error, TEXT("%s: cannot be read; %s is treated as missing"), *FilePath,
                       *Request.ObjectPath);
            }
            return nullptr;
        }
        return LoadFromText(Request, FilePath, Text);
    }

    UObject* LoadFromText(const FAssetLoadRequest& Request, const FString& FilePath, const FString& Text)
    {
        // Still valid after nested loads, since it refers to the static array itself and not to
        // its elements.
        TArray<FString>& InProgress = LoadsInProgress();
        // If A refers to B and B back to A, the second request for A stops here with null, and B's
        // builder has to cope with that. Returning before the Add matters: the entry belongs to
        // the outer load, which removes it.
        if (InProgress.Contains(Request.ObjectPath))
        {
            UE_LOG(LogTextAsset, Error, TEXT("%s: refers back to itself while loading; treated as missing"), *FilePath);
            return nullptr;
        }
        InProgress.Add(Request.ObjectPath);

        UObject* Result = nullptr;
        FTextAssetReader Reader(FilePath, Text);
        // An empty or comment-only file makes NextLine return false and gets the same message as a
        // wrong first keyword.
        if (!Reader.NextLine() || !Reader.IsKeyword(TEXT("Class")))
        {
            Reader.Fail(TEXT("the file must start with 'Class <Kind>'"));
        }
        else if (Reader.ExpectValues(1, 1))
        {
            const FString& Kind = Reader.GetValue(0);
            if (Kind == TEXT("Material"))
            {
                Result = BuildMaterial(Reader, Request);
            }
            else if (Kind == TEXT("MaterialInstanceConstant"))
            {
                Result = BuildMaterialInstanceConstant(Reader, Request);
            }
            else if (Kind == TEXT("StaticMesh"))
            {
                Result = BuildStaticMesh(Reader, Request);
            }
            else if (Kind == TEXT("SkeletalMesh"))
            {
                Result = BuildSkeletalMesh(Reader, Request);
            }
            else if (Kind == TEXT("AnimSequence"))
            {
                Result = BuildAnimSequence(Reader, Request);
            }
            else
            {
                Reader.Fail(FString::Printf(TEXT("unknown asset kind '%s'"), *Kind));
            }
        }
        // Every branch above must reach this line. A return between the Add and here would leave
        // the path in the list, and each later load of this asset would be refused as a cycle.
        InProgress.RemoveSingle(Request.ObjectPath);
        return Result;
    }

    UObject* CreateAssetObject(const UClass* Class, const FAssetLoadRequest& Request)
    {
        // A null Request.Class accepts any kind. The test comes before CreatePackage, so a
        // mismatch does not create a package.
        if (Request.Class && !Class->IsChildOf(Request.Class))
        {
            UE_LOG(LogTextAsset, Warning, TEXT("%s is a %s, not a %s"), *Request.ObjectPath, *Class->GetName(),
                   *Request.Class->GetName());
            return nullptr;
        }
        UPackage* Package = CreatePackage(*Request.PackageName);
        FStaticConstructObjectParameters Params(Class);
        Params.Outer = Package;
        Params.Name = FName(*Request.ObjectName);
        // RF_Standalone asks to keep the asset even when nothing references it, and RF_Public lets
        // objects in other packages refer to it.
        Params.SetFlags = static_cast<EObjectFlags>(RF_Public | RF_Standalone | RF_WasLoaded);
        return StaticConstructObject_Internal(Params);
    }

    bool ReadColor(FTextAssetReader& Reader, int32 First, FLinearColor& OutColor)
    {
        // Alpha starts at 1 and is overwritten only when a fourth value is present. With First =
        // 1, a statement of 4 values leaves 3, so alpha stays 1; a statement of 5 leaves 4 and
        // alpha is read. With fewer than 3 left, Count is still 3, so ReadNumbers reports the
        // missing value.
        double Values[4] = {0.0, 0.0, 0.0, 1.0};
        const int32 Count = Reader.NumValues() - First >= 4 ? 4 : 3;
        if (!Reader.ReadNumbers(First, Count, Values))
        {
            return false;
        }
        OutColor = FLinearColor(static_cast<float>(Values[0]), static_cast<float>(Values[1]),
                                static_cast<float>(Values[2]), static_cast<float>(Values[3]));
        return true;
    }

    bool ReadVector(FTextAssetReader& Reader, int32 First, FVector& OutVector)
    {
        // Left uninitialized because it is used only after ReadNumbers succeeds, which fills all
        // three. On failure OutVector keeps its old value.
        double Values[3];
        if (!Reader.ReadNumbers(First, 3, Values))
        {
            return false;
        }
        OutVector = FVector(Values[0], Values[1], Values[2]);
        return true;
    }

    bool ReadRotator(FTextAssetReader& Reader, int32 First, FRotator& OutRotator)
    {
        double Values[3];
        if (!Reader.ReadNumbers(First, 3, Values))
        {
            return false;
        }
        // The constructor takes pitch, yaw, roll, the same order as the file, so the values pass
        // straight through.
        OutRotator = FRotator(Values[0], Values[1], Values[2]);
        return true;
    }

    namespace
    {
        struct FRegisterContentLoader
        {
            FRegisterContentLoader() { RegisterAssetLoader(FName(TEXT("TextContent")), &LoadFromContent); }
        };
        // Its constructor registers the loader during static initialization, so
        // RegisterAssetLoader has to work before main starts.
        FRegisterContentLoader GRegisterContentLoader;
    } // namespace
} // namespace VimbelTextAssets
