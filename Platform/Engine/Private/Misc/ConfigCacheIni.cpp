/*
 * Reads ini text into memory and answers lookups by file name, section and key. A lookup goes
 * through FindSection to FindOrLoadBranch, which reads a file on first request and keeps the
 * result in Branches. ParseInto turns text into sections of ordered key and value pairs, where a
 * key may occur more than once. The bool and number getters build on GetString and leave the
 * caller's value alone on failure, so a default can be put in it beforehand. SetString and
 * LoadFromString change only the copy in memory.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <fstream>
#include <sstream>

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
    FConfigCacheIni GConfigInstance;

    bool ReadTextFile(const FString& Path, FString& OutText)
    {
        std::ifstream File(Path.ToUtf8(), std::ios::binary);
        if (!File)
        {
            return false;
        }
        std::ostringstream Buffer;
        Buffer << File.rdbuf();
        std::string Bytes = Buffer.str();
        // Skip a UTF-8 byte-order mark.
        if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            Bytes.erase(0, 3);
        }
        OutText = FString(Bytes.c_str());
        return true;
    }
} // namespace

FConfigCacheIni* GConfig = &GConfigInstance;
FString GEngineIni(TEXT("Engine"));
FString GGameIni(TEXT("Game"));
FString GInputIni(TEXT("Input"));

// A bare name such as Engine becomes DefaultEngine.ini in the project's Config folder, while a
// name with a slash or an .ini ending is taken as a path already.
FString FConfigCacheIni::ResolveFilename(const FString& Filename)
{
    if (Filename.Contains(TEXT("/")) || Filename.EndsWith(TEXT(".ini")))
    {
        return Filename;
    }
    return FPaths::ProjectConfigDir() + TEXT("Default") + Filename + TEXT(".ini");
}

// Replaces the whole content of the branch, so values set earlier through SetString are lost.
// Sections with the same name are merged, and lines apply from top to bottom.
void FConfigCacheIni::ParseInto(FBranch& Branch, const FString& Text, const FString& SourceName)
{
    Branch.Sections.Reset();
    TArray<FString> Lines;
    // The false argument keeps empty lines, so that LineIndex + 1 in the warning below matches the
    // line in the source text.
    Text.Replace(TEXT("\r"), TEXT("")).ParseIntoArray(Lines, TEXT("\n"), false);
    FSection* Current = nullptr;
    for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
    {
        const FString Line = Lines[LineIndex].TrimStartAndEnd();
        if (Line.IsEmpty() || Line.StartsWith(TEXT(";")) || Line.StartsWith(TEXT("#")))
        {
            continue;
        }
        if (Line.StartsWith(TEXT("[")) && Line.EndsWith(TEXT("]")))
        {
            const FString Name = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
            Current = nullptr;
            for (FSection& Existing : Branch.Sections)
            {
                if (Existing.Name == Name)
                {
                    Current = &Existing;
                }
            }
            if (!Current)
            {
                // Growing the array may move the sections, so Current is looked up afresh at each
                // header.
                FSection& Added = Branch.Sections.Emplace_GetRef();
                Added.Name = Name;
                Current = &Added;
            }
            continue;
        }
        int32 Equals = INDEX_NONE;
        // An equals sign past position 0 of a trimmed line means the key has at least one
        // character, which Key[0] below relies on. A pair before the first header has no section
        // to go to and is skipped.
        if (!Line.FindChar(TEXT('='), Equals) || Equals == 0 || !Current)
        {
            UE_LOG(LogConfig, Warning, TEXT("%s:%d: not a section, a Key=Value line or a comment; skipped."),
                   *SourceName, LineIndex + 1);
            continue;
        }
        FString Key = Line.Left(Equals).TrimStartAndEnd();
        FString Value = Line.RightChop(Equals + 1).TrimStartAndEnd();
        // The length test keeps out a lone quote, which both starts and ends the text.
        if (Value.Len() >= 2 && Value.StartsWith(TEXT("\"")) && Value.EndsWith(TEXT("\"")))
        {
            Value = Value.Mid(1, Value.Len() - 2);
        }
        // The first character of the key selects how the line edits the list. After +A=1, +A=1 and
        // .A=1 the key A holds 1 twice, since only + skips a pair already there. From there -A=1
        // removes both, and a plain A=2 leaves a single 2.
        const TCHAR Op = Key[0];
        if (Op == TEXT('+') || Op == TEXT('-') || Op == TEXT('.') || Op == TEXT('!'))
        {
            Key = Key.RightChop(1).TrimStartAndEnd();
        }
        if (Op == TEXT('-'))
        {
            Current->Values.RemoveAll([&](const TPair<FString, FString>& Pair)
                                      { return Pair.Key == Key && Pair.Value == Value; });
            continue;
        }
        if (Op == TEXT('!'))
        {
            Current->Values.RemoveAll([&](const TPair<FString, FString>& Pair) { return Pair.Key == Key; });
            continue;
        }
        if (Op == TEXT('+') || Op == TEXT('.'))
        {
            const bool bDuplicate = Op == TEXT('+') && Current->Values.ContainsByPredicate(
                                                           [&](const TPair<FString, FString>& Pair)
                                                           { return Pair.Key == Key && Pair.Value == Value; });
            if (!bDuplicate)
            {
                Current->Values.Emplace(Key, Value);
            }
            continue;
        }
        // A plain Key= replaces what the key held.
        Current->Values.RemoveAll([&](const TPair<FString, FString>& Pair) { return Pair.Key == Key; });
        Current->Values.Emplace(Key, Value);
    }
}

// The returned reference points into Branches, so adding another branch may invalidate it.
FConfigCacheIni::FBranch& FConfigCacheIni::FindOrLoadBranch(const FString& Filename)
{
    for (FBranch& Branch : Branches)
    {
        if (Branch.Name == Filename)
        {
            return Branch;
        }
    }
    FBranch& Branch = Branches.Emplace_GetRef();
    // The branch is entered before the read, so a missing file is remembered as an empty branch
    // and not looked for again until Reset.
    Branch.Name = Filename;
    const FString Path = ResolveFilename(Filename);
    FString Text;
    if (!ReadTextFile(Path, Text))
    {
        UE_LOG(LogConfig, Log, TEXT("No configuration file %s; the %s settings are the defaults."), *Path, *Filename);
        return Branch;
    }
    ParseInto(Branch, Text, Path);
    return Branch;
}

// Returns a pointer into the cache, to be used before anything adds a branch or section.
const FConfigCacheIni::FSection* FConfigCacheIni::FindSection(const TCHAR* Section, const FString& Filename)
{
    if (!Section)
    {
        return nullptr;
    }
    const FBranch& Branch = FindOrLoadBranch(Filename);
    for (const FSection& Existing : Branch.Sections)
    {
        if (Existing.Name == Section)
        {
            return &Existing;
        }
    }
    return nullptr;
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
    const FSection* Found = FindSection(Section, Filename);
    if (!Found || !Key)
    {
        return false;
    }
    // Searched from the end so the last value wins: after +A=1 and +A=2 this gives 2, while
    // GetArray gives both in order.
    for (int32 Index = Found->Values.Num() - 1; Index >= 0; --Index)
    {
        if (Found->Values[Index].Key == Key)
        {
            Value = Found->Values[Index].Value;
            return true;
        }
    }
    return false;
}

// An absent key and a key with an empty value both come back as an empty string; GetString tells
// them apart.
FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
    FString Value;
    GetString(Section, Key, Value, Filename);
    return Value;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
    FString Text;
    if (!GetString(Section, Key, Text, Filename))
    {
        return false;
    }
    if (Text == TEXT("True") || Text == TEXT("Yes") || Text == TEXT("On") || Text == TEXT("1"))
    {
        Value = true;
        return true;
    }
    if (Text == TEXT("False") || Text == TEXT("No") || Text == TEXT("Off") || Text == TEXT("0"))
    {
        Value = false;
        return true;
    }
    UE_LOG(LogConfig, Warning, TEXT("[%s] %s=%s is not a bool; the default is kept."), Section, Key, *Text);
    return false;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
    FString Text;
    if (!GetString(Section, Key, Text, Filename))
    {
        return false;
    }
    if (!Text.IsNumeric())
    {
        UE_LOG(LogConfig, Warning, TEXT("[%s] %s=%s is not a number; the default is kept."), Section, Key, *Text);
        return false;
    }
    Value = FCString::Atoi(*Text);
    return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
    // Goes through GetDouble, which does the number check and its warning for both.
    double Wide = Value;
    if (!GetDouble(Section, Key, Wide, Filename))
    {
        return false;
    }
    Value = static_cast<float>(Wide);
    return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
    FString Text;
    if (!GetString(Section, Key, Text, Filename))
    {
        return false;
    }
    if (!Text.IsNumeric())
    {
        UE_LOG(LogConfig, Warning, TEXT("[%s] %s=%s is not a number; the default is kept."), Section, Key, *Text);
        return false;
    }
    Value = FCString::Atod(*Text);
    return true;
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out, const FString& Filename)
{
    // Cleared first, so a miss leaves an empty array rather than old content.
    Out.Reset();
    const FSection* Found = FindSection(Section, Filename);
    if (!Found || !Key)
    {
        return 0;
    }
    for (const TPair<FString, FString>& Pair : Found->Values)
    {
        if (Pair.Key == Key)
        {
            Out.Add(Pair.Value);
        }
    }
    return Out.Num();
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
    if (!Section || !Key || !Value)
    {
        return;
    }
    FBranch& Branch = FindOrLoadBranch(Filename);
    FSection* Target = nullptr;
    for (FSection& Existing : Branch.Sections)
    {
        if (Existing.Name == Section)
        {
            Target = &Existing;
        }
    }
    if (!Target)
    {
        Target = &Branch.Sections.Emplace_GetRef();
        Target->Name = Section;
    }
    const FString KeyString(Key);
    // All values of the key go, so a key filled by + lines ends up with this one value.
    Target->Values.RemoveAll([&](const TPair<FString, FString>& Pair) { return Pair.Key == KeyString; });
    Target->Values.Emplace(KeyString, FString(Value));
}

// Fills or replaces a branch from text already in memory. FindOrLoadBranch then finds the branch
// by name and does not read its file.
void FConfigCacheIni::LoadFromString(const FString& Filename, const FString& Text, const FString& SourceName)
{
    FBranch* Target = nullptr;
    for (FBranch& Branch : Branches)
    {
        if (Branch.Name == Filename)
        {
            Target = &Branch;
        }
    }
    if (!Target)
    {
        Target = &Branches.Emplace_GetRef();
        Target->Name = Filename;
    }
    ParseInto(*Target, Text, SourceName.IsEmpty() ? Filename : SourceName);
}

// Pointers and references into the branches are dead after this, and the next lookup reads its
// file again.
void FConfigCacheIni::Reset()
{
    Branches.Empty();
}
