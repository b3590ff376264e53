/*
 * Turns a map name into a file path and a map file into a list of actor entries. Load reads the
 * whole file and hands its text to Parse, which works line by line and drops a bad line without
 * giving up on the rest. ResolveMapPath and GetShortMapName work on the name alone and do not
 * check that the file exists.
 */
#include "MapFile.h"
#include "Misc/Paths.h"

#include <fstream>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogMapFile, Log, All);

namespace
{
    bool ParseNumber(const FString& Token, double& Out)
    {
        // Atod reads as far as it can and would take "12abc" as 12, so the whole token is checked
        // first. The finite test below catches digit strings too long for a double.
        if (Token.IsEmpty() || !Token.IsNumeric())
        {
            return false;
        }
        Out = FCString::Atod(*Token);
        return FMath::IsFinite(Out);
    }

    FString StripOptions(const FString& MapName)
    {
        int32 Question = INDEX_NONE;
        return MapName.FindChar(TEXT('?'), Question) ? MapName.Left(Question) : MapName;
    }
} // namespace

// Appends to OutMap.Actors without clearing it, so pass a fresh FMapFile unless maps are meant to
// be merged.
void MapFile::Parse(const FString& Text, const FString& SourceName, FMapFile& OutMap)
{
    OutMap.SourceName = SourceName;
    TArray<FString> Lines;
    // Blank lines are kept in the array so that LineIndex + 1 matches the line in the file.
    // Carriage returns go first, because Load reads in binary mode and would otherwise leave one
    // at each Windows line end.
    Text.Replace(TEXT("\r"), TEXT("")).ParseIntoArray(Lines, TEXT("\n"), false);
    for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
    {
        const int32 LineNumber = LineIndex + 1;
        const FString Line = Lines[LineIndex].Replace(TEXT("\t"), TEXT(" ")).TrimStartAndEnd();
        if (Line.IsEmpty() || Line.StartsWith(TEXT("#")))
        {
            continue;
        }
        if (Line.StartsWith(TEXT("GameMode=")))
        {
            const FString ClassPath = Line.RightChop(9).TrimStartAndEnd();
            if (ClassPath.IsEmpty())
            {
                UE_LOG(LogMapFile, Warning, TEXT("%s:%d: GameMode= names no class; skipped."), *SourceName, LineNumber);
                continue;
            }
            OutMap.GameModeClassPath = ClassPath;
            continue;
        }
        TArray<FString> Tokens;
        Line.ParseIntoArray(Tokens, TEXT(" "), true);
        // Two names plus 3, 6 or 9 numbers. Runs of spaces count as one separator, since empty
        // tokens are culled.
        if (Tokens.Num() != 5 && Tokens.Num() != 8 && Tokens.Num() != 11)
        {
            UE_LOG(LogMapFile, Warning,
                   TEXT("%s:%d: expected '<class> <name> x y z [pitch yaw roll [sx sy sz]]', got %d fields; "
                        "skipped."),
                   *SourceName, LineNumber, Tokens.Num());
            continue;
        }
        // Preset to zero location and rotation and unit scale, so a shorter line keeps the
        // defaults. With 8 fields, tokens 2 to 7 fill slots 0 to 5 and slots 6 to 8 stay at 1.
        double Numbers[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
        bool bNumbersOk = true;
        for (int32 Index = 2; Index < Tokens.Num(); ++Index)
        {
            if (!ParseNumber(Tokens[Index], Numbers[Index - 2]))
            {
                UE_LOG(LogMapFile, Warning, TEXT("%s:%d: '%s' is not a number; skipped."), *SourceName, LineNumber,
                       *Tokens[Index]);
                bNumbersOk = false;
                break;
            }
        }
        if (!bNumbersOk)
        {
            continue;
        }
        // Added only once all numbers have parsed, so a rejected line leaves no half-filled entry.
        FMapActorEntry& Entry = OutMap.Actors.Emplace_GetRef();
        Entry.ClassPath = Tokens[0];
        Entry.Name = Tokens[1] == TEXT("-") ? FString() : Tokens[1];
        Entry.Location = FVector(Numbers[0], Numbers[1], Numbers[2]);
        Entry.Rotation = FRotator(Numbers[3], Numbers[4], Numbers[5]);
        Entry.Scale = FVector(Numbers[6], Numbers[7], Numbers[8]);
        Entry.Line = LineNumber;
    }
}

bool MapFile::Load(const FString& Path, FMapFile& OutMap)
{
    std::ifstream File(Path.ToUtf8(), std::ios::binary);
    if (!File)
    {
        return false;
    }
    std::ostringstream Buffer;
    Buffer << File.rdbuf();
    if (File.bad())
    {
        return false;
    }
    Parse(FString(Buffer.str().c_str()), Path, OutMap);
    return true;
}

// Cuts at the last slash, then at the first dot: "/Game/Maps/Bedroom.Bedroom?x" becomes
// "Bedroom.Bedroom", then "Bedroom". A name ending in a slash gives an empty string.
FString MapFile::GetShortMapName(const FString& MapName)
{
    FString Name = StripOptions(MapName).TrimStartAndEnd();
    int32 Slash = INDEX_NONE;
    if (Name.FindLastChar(TEXT('/'), Slash))
    {
        Name = Name.RightChop(Slash + 1);
    }
    int32 Dot = INDEX_NONE;
    if (Name.FindChar(TEXT('.'), Dot))
    {
        Name = Name.Left(Dot);
    }
    return Name;
}

FString MapFile::ResolveMapPath(const FString& MapName)
{
    const FString Name = StripOptions(MapName).TrimStartAndEnd();
    const FString ShortName = GetShortMapName(Name);
    // An empty path tells the caller that the name holds no map, as with "" or "/Game/Maps/".
    if (ShortName.IsEmpty())
    {
        return FString();
    }
    if (Name.StartsWith(TEXT("/Game/")))
    {
        // Subfolders survive for "/Game/" names: "/Game/Levels/Attic.Attic" gives
        // "Levels/Attic.umap" under the content folder. Names without that prefix lose their
        // folders and are looked for in Maps.
        FString PackagePath = Name.RightChop(6);
        int32 Dot = INDEX_NONE;
        if (PackagePath.FindChar(TEXT('.'), Dot))
        {
            PackagePath = PackagePath.Left(Dot);
        }
        return FPaths::ProjectContentDir() + PackagePath + TEXT(".umap");
    }
    return FPaths::ProjectContentDir() + TEXT("Maps/") + ShortName + TEXT(".umap");
}
