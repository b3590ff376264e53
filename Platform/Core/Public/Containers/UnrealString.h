// FString: the engine's mutable string of TCHAR. Equality and ordering ignore letter
// case, as the engine's do; Equals() takes an explicit search case. A char* given to
// a constructor is read as UTF-8. FString::Printf takes printf-style formats where %s
// is a TCHAR string (pass *MyString), %d/%u/%f/%.1f/%x/%c/%% work as in C.
// Up to InlineCapacity characters are stored in the object itself, so short strings
// (and Printf results that fit) are built, copied and moved without touching the heap;
// longer ones move to the heap and keep their capacity through Reset().
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ESearchCase
{
    // CaseSensitive compares characters exactly; IgnoreCase folds both sides with FChar::ToLower.
    enum Type
    {
        CaseSensitive,
        IgnoreCase,
    };
}

namespace ESearchDir
{
    // Decides which match wins when there are several: the one at the lowest index or the one at
    // the highest.
    enum Type
    {
        FromStart,
        FromEnd,
    };
}

// Text lives in Inline while Heap is null and in Heap otherwise. Between calls Length is at most
// Capacity and the character at Length is zero, so operator* can hand out a C string without extra
// work.
class FString
{
public:
    // Strings up to this many characters live inside the object and never touch the heap,
    // which keeps the HUD's per-frame texts allocation-free.
    static constexpr int32 InlineCapacity = 127;

    // Only the terminator is set; the rest of Inline stays uninitialized, which keeps construction
    // cheap. Nothing may read beyond Length.
    FString() { Inline[0] = 0; }
    FString(const TCHAR* Str) : FString() { AppendRaw(Str, FCStringLen(Str)); }
    // Takes exactly Count characters without looking for a terminator, so Str must have that many.
    // A null Str or a negative Count gives an empty string.
    FString(const TCHAR* Str, int32 Count) : FString() { AppendRaw(Str, Str ? std::max(Count, 0) : 0); }
    explicit FString(const std::wstring& Str) : FString() { AppendRaw(Str.data(), static_cast<int32>(Str.size())); }
    // Copies as well, since a std::wstring cannot give up its buffer to another owner.
    explicit FString(std::wstring&& Str) : FString() { AppendRaw(Str.data(), static_cast<int32>(Str.size())); }
    explicit FString(std::wstring_view Str) : FString() { AppendRaw(Str.data(), static_cast<int32>(Str.size())); }
    // UTF-8 input.
    explicit FString(const char* Utf8);
    // Passing c_str() means reading stops at the first zero byte, even if the std::string is
    // longer.
    explicit FString(const std::string& Utf8) : FString(Utf8.c_str()) {}

    // Sized by Other's length and not its capacity, so a short text held in a heap buffer is
    // copied into the inline one.
    FString(const FString& Other) : FString() { AppendRaw(Other.Buf(), Other.Length); }
    // Being noexcept lets std::vector, and so TArray, move strings instead of copying them when it
    // reallocates.
    FString(FString&& Other) noexcept : FString() { TakeFrom(Other); }
    FString& operator=(const FString& Other)
    {
        if (this != &Other)
        {
            // Dropping the length but not the buffer lets the new text reuse existing capacity.
            Length = 0;
            AppendRaw(Other.Buf(), Other.Length);
        }
        return *this;
    }
    FString& operator=(FString&& Other) noexcept
    {
        // Without this test a self-move would free the text before taking it.
        if (this != &Other)
        {
            FreeHeap();
            TakeFrom(Other);
        }
        return *this;
    }
    ~FString() { FreeHeap(); }

    const TCHAR* operator*() const { return Buf(); }
    int32 Len() const { return Length; }
    bool IsEmpty() const { return Length == 0; }
    // Gives the heap block back, whereas Reset keeps it for reuse.
    void Empty()
    {
        FreeHeap();
        Length = 0;
        Inline[0] = 0;
    }
    void Reset()
    {
        Length = 0;
        Buf()[0] = 0;
    }
    // Counts characters without the terminator. It never shrinks, and a Count within the current
    // capacity does nothing.
    void Reserve(int32 Count) { Grow(Count); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

    TCHAR& operator[](int32 Index)
    {
        if (!IsValidIndex(Index)) ::VimbelAssert::FailIndex(Index, Len(), __FILE__, __LINE__);
        return Buf()[Index];
    }
    const TCHAR& operator[](int32 Index) const
    {
        if (!IsValidIndex(Index)) ::VimbelAssert::FailIndex(Index, Len(), __FILE__, __LINE__);
        return Buf()[Index];
    }

    // Appending a string to itself works, because AppendRaw receives the length by value and
    // rebases the pointer if the buffer moves.
    FString& operator+=(const FString& Other)
    {
        AppendRaw(Other.Buf(), Other.Length);
        return *this;
    }
    FString& operator+=(const TCHAR* Other)
    {
        AppendRaw(Other, FCStringLen(Other));
        return *this;
    }
    FString& operator+=(TCHAR Char)
    {
        // Char is a by-value copy, so appending one of the string's own characters is unaffected
        // by a reallocation.
        AppendRaw(&Char, 1);
        return *this;
    }
    FString& AppendChar(TCHAR Char) { return *this += Char; }
    FString& Append(const FString& Other) { return *this += Other; }
    FString& Append(const TCHAR* Other, int32 Count)
    {
        AppendRaw(Other, Other ? std::max(Count, 0) : 0);
        return *this;
    }

    friend FString operator+(const FString& A, const FString& B)
    {
        return Concat(A.Buf(), A.Length, B.Buf(), B.Length);
    }
    friend FString operator+(const FString& A, const TCHAR* B) { return Concat(A.Buf(), A.Length, B, FCStringLen(B)); }
    friend FString operator+(const TCHAR* A, const FString& B) { return Concat(A, FCStringLen(A), B.Buf(), B.Length); }

    // Case-sensitive by default, unlike operator== and the search methods below; pass the case
    // explicitly where it matters.
    bool Equals(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;

    // The engine compares strings without regard to letter case.
    friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
    friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
    friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
    friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
    // Folds case just as operator== does, so two strings that compare equal are never ordered
    // before one another, as sorting requires.
    friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

    bool StartsWith(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
    // The result is an index into this string or INDEX_NONE. The default StartPosition covers the
    // whole string in either direction.
    int32 Find(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase,
        ESearchDir::Type Dir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    bool Contains(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase) const
    {
        return Find(Sub, Case) != INDEX_NONE;
    }
    bool FindChar(TCHAR Char, int32& OutIndex) const;
    bool FindLastChar(TCHAR Char, int32& OutIndex) const;

    FString Left(int32 Count) const;
    FString Right(int32 Count) const;
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    FString LeftChop(int32 Count) const;
    FString RightChop(int32 Count) const;
    FString TrimStart() const;
    FString TrimEnd() const;
    FString TrimStartAndEnd() const;
    FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
    FString ToLower() const;
    FString ToUpper() const;
    FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
    // Returns false and writes nothing when Delim does not occur. Splitting "a=b=c" at "=" gives
    // "a" and "b=c" from the start, but "a=b" and "c" from the end.
    bool Split(const FString& Delim, FString* LeftS, FString* RightS, ESearchCase::Type Case = ESearchCase::IgnoreCase,
        ESearchDir::Type Dir = ESearchDir::FromStart) const;
    // Clears Out first and returns the number of pieces. The delimiter is matched
    // case-sensitively, and by default empty pieces are dropped.
    int32 ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty = true) const;
    bool IsNumeric() const;

    static FString Printf(const TCHAR* Fmt, ...);
    static FString FromInt(int32 Value);
    static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
    static FString Chr(TCHAR Char) { return FString(&Char, 1); }

    // UTF-8 form of the string, for files, sockets and the C library.
    std::string ToUtf8() const;
    // The view points into this string's buffer, so it is valid only until the string is changed,
    // moved or destroyed.
    std::wstring_view GetStringView() const { return std::wstring_view(Buf(), static_cast<size_t>(Length)); }

    const TCHAR* begin() const { return Buf(); }
    const TCHAR* end() const { return Buf() + Length; }

private:
    static int32 FCStringLen(const TCHAR* Str)
    {
        return Str ? static_cast<int32>(std::char_traits<TCHAR>::length(Str)) : 0;
    }
    // Growing once for the combined length means at most one allocation; two plain appends could
    // need two. Out is a separate object, so A and B may belong to the same string.
    static FString Concat(const TCHAR* A, int32 LenA, const TCHAR* B, int32 LenB)
    {
        FString Out;
        Out.Grow(LenA + LenB);
        Out.AppendRaw(A, LenA);
        Out.AppendRaw(B, LenB);
        return Out;
    }

    // The choice depends on Heap alone, so Heap and Capacity must be updated together, or writes
    // would be checked against the wrong size.
    TCHAR* Buf() { return Heap ? Heap : Inline; }
    const TCHAR* Buf() const { return Heap ? Heap : Inline; }
    // Capacity never shrinks; the terminator slot is not counted.
    void Grow(int32 MinCapacity);
    void AppendRaw(const TCHAR* Str, int32 Count);
    void FreeHeap();
    void TakeFrom(FString& Other);

    // Owned block from new[], released by FreeHeap or Grow; null means that the text is inline.
    TCHAR* Heap = nullptr;
    int32 Length = 0;
    int32 Capacity = InlineCapacity;
    // One slot more than InlineCapacity for the terminator.
    TCHAR Inline[InlineCapacity + 1];
};

uint32 GetTypeHash(const FString& Str);

// Helpers the engine spells as macros.
class FTCHARToUTF8
{
public:
    explicit FTCHARToUTF8(const TCHAR* Str);
    // The pointer belongs to this converter and dies with it.
    const char* Get() const { return Converted.c_str(); }
    // Counts bytes, which exceeds the number of characters once the text leaves ASCII.
    int32 Length() const { return static_cast<int32>(Converted.size()); }
    operator const char*() const { return Converted.c_str(); }

private:
    std::string Converted;
};

class FUTF8ToTCHAR
{
public:
    explicit FUTF8ToTCHAR(const char* Str);
    const TCHAR* Get() const { return Converted.c_str(); }
    int32 Length() const { return static_cast<int32>(Converted.size()); }
    operator const TCHAR*() const { return Converted.c_str(); }

private:
    std::wstring Converted;
};

// The converter is a temporary that lives until the end of the full expression. Use the result
// directly as a call argument; to keep it longer, declare a named FTCHARToUTF8 instead.
#define TCHAR_TO_UTF8(Str) ((const char*)FTCHARToUTF8((const TCHAR*)(Str)))
#define UTF8_TO_TCHAR(Str) ((const TCHAR*)FUTF8ToTCHAR((const char*)(Str)))
// Produces UTF-8 as well, so characters outside ASCII take several bytes and do not follow the
// system code page.
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)

// Character classification and conversion on TCHAR.
struct FChar
{
    // Covers ASCII blanks only, independent of locale, so TrimStart and TrimEnd leave a no-break
    // space in place.
    static bool IsWhitespace(TCHAR C) { return C == L' ' || C == L'\t' || C == L'\n' || C == L'\r' || C == L'\f' || C == L'\v'; }
    static bool IsDigit(TCHAR C) { return C >= L'0' && C <= L'9'; }
    static bool IsAlpha(TCHAR C);
    static TCHAR ToLower(TCHAR C);
    static TCHAR ToUpper(TCHAR C);
};

// C-style helpers for raw TCHAR pointers that accept null: lengths and numbers come out as 0,
// comparisons treat it as empty text, and Stristr returns null.
struct FCString
{
    static int32 Strlen(const TCHAR* Str);
    static int32 Strcmp(const TCHAR* A, const TCHAR* B);
    static int32 Stricmp(const TCHAR* A, const TCHAR* B);
    static int32 Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count);
    static const TCHAR* Stristr(const TCHAR* Str, const TCHAR* Find);
    static float Atof(const TCHAR* Str);
    static double Atod(const TCHAR* Str);
    static int32 Atoi(const TCHAR* Str);
    static int64 Atoi64(const TCHAR* Str);
};
