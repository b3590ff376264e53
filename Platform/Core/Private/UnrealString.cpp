/*
 * Implements a growable wide-character string, its conversion to and from UTF-8, and the character
 * and C-string helpers around it. Incoming UTF-8 is decoded by DecodeUtf8; outgoing text is
 * encoded one character at a time by AppendUtf8. Appending goes through AppendRaw, which calls
 * Grow for room and restores the terminator, while Printf formats straight into the buffer and
 * sets Length afterwards. Replace, Split and ParseIntoArray are built on Find plus the clamping
 * slice methods, which return new strings. Case-insensitive comparison, substring search and
 * GetTypeHash share FChar::ToLower, so strings that are equal without regard to case also hash
 * alike.
 */
#include "Containers/UnrealString.h"

#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <span>

namespace
{
    // Picks the byte count from the size of the code point, then stores six bits per continuation
    // byte. For 0xE4 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
    void AppendUtf8(std::string& Out, uint32 CodePoint)
    {
        if (CodePoint < 0x80)
        {
            Out += static_cast<char>(CodePoint);
        }
        else if (CodePoint < 0x800)
        {
            Out += static_cast<char>(0xC0 | (CodePoint >> 6));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
        else if (CodePoint < 0x10000)
        {
            Out += static_cast<char>(0xE0 | (CodePoint >> 12));
            Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
        else
        {
            Out += static_cast<char>(0xF0 | (CodePoint >> 18));
            Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
            Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
    }

    // Malformed sequences become U+FFFD instead of being trusted.
    std::wstring DecodeUtf8(const char* Str)
    {
        std::wstring Out;
        if (!Str)
        {
            return Out;
        }
        // Unsigned bytes are needed here: with a signed char, bytes from 0x80 up would widen to
        // huge values and the lead-byte tests would misread them.
        const auto* P = reinterpret_cast<const unsigned char*>(Str);
        while (*P)
        {
            uint32 C = *P;
            int Extra = 0;
            if (C < 0x80)
            {
                Extra = 0;
            }
            else if ((C & 0xE0) == 0xC0)
            {
                C &= 0x1F;
                Extra = 1;
            }
            else if ((C & 0xF0) == 0xE0)
            {
                C &= 0x0F;
                Extra = 2;
            }
            else if ((C & 0xF8) == 0xF0)
            {
                C &= 0x07;
                Extra = 3;
            }
            else
            {
                // A stray continuation byte or a lead byte of 0xF8 and above yields one
                // replacement character, and decoding resumes at the very next byte.
                Out += L'\xFFFD';
                ++P;
                continue;
            }
            ++P;
            bool bBad = false;
            for (int i = 0; i < Extra; ++i)
            {
                // The zero terminator also fails this test, so a sequence cut off by the end of
                // the string stops here without stepping past it. P stays on the offending byte,
                // which the outer loop then reads as a new lead byte.
                if ((*P & 0xC0) != 0x80)
                {
                    bBad = true;
                    break;
                }
                // Shifts in six payload bits per continuation byte. For C3 A4 the lead leaves 3,
                // and (3 << 6) | 0x24 gives 0xE4.
                C = (C << 6) | (*P & 0x3F);
                ++P;
            }
            Out += bBad ? L'\xFFFD' : static_cast<wchar_t>(C);
        }
        return Out;
    }

    bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type Case)
    {
        return Case == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
    }
}

// Delegates to the default constructor first, because AppendRaw needs a valid empty buffer. A null
// pointer decodes to nothing and leaves the string empty.
FString::FString(const char* Utf8) : FString()
{
    const std::wstring Decoded = DecodeUtf8(Utf8);
    AppendRaw(Decoded.data(), static_cast<int32>(Decoded.size()));
}

// Makes room for MinCapacity characters plus a terminator and leaves Length and the text
// unchanged. It invalidates pointers into the old buffer whenever it reallocates.
void FString::Grow(int32 MinCapacity)
{
    if (MinCapacity <= Capacity)
    {
        return;
    }
    // At least doubling keeps repeated short appends from reallocating each time. Going from 127
    // to a needed 128 gives max(128, 254) = 254, so 255 slots are allocated.
    const int32 NewCapacity = std::max(MinCapacity, Capacity * 2);
    TCHAR* NewHeap = new TCHAR[static_cast<size_t>(NewCapacity) + 1];
    // The copy must come before the delete, since Buf() still points at the old storage. The extra
    // character carries the terminator along.
    std::char_traits<TCHAR>::copy(NewHeap, Buf(), static_cast<size_t>(Length) + 1);
    delete[] Heap;
    Heap = NewHeap;
    Capacity = NewCapacity;
}

// Appends Count characters and writes the terminator. Str needs no terminator of its own, and it
// may be null when Count is 0 because that case returns before Str is used.
void FString::AppendRaw(const TCHAR* Str, int32 Count)
{
    check(Count >= 0);
    if (Count == 0)
    {
        Buf()[Length] = 0;
        return;
    }
    const TCHAR* Old = Buf();
    // Appending part of ourselves must survive the buffer moving.
    const bool bSelf = Str >= Old && Str < Old + Length + 1;
    // The offset has to be taken before Grow, which may free the block Str points into. For "ab"
    // appended to itself the offset is 0, so Str is rebased to the start of the new buffer and the
    // result is "abab".
    const std::ptrdiff_t Offset = Str - Old;
    Grow(Length + Count);
    if (bSelf)
    {
        Str = Buf() + Offset;
    }
    std::char_traits<TCHAR>::move(Buf() + Length, Str, static_cast<size_t>(Count));
    Length += Count;
    Buf()[Length] = 0;
}

// Returns the object to inline storage but leaves Length and Inline as they were. A caller that
// goes on using the string must set both again, as Empty and TakeFrom do.
void FString::FreeHeap()
{
    delete[] Heap;
    Heap = nullptr;
    Capacity = InlineCapacity;
}

// Expects this object to hold no heap block, since Heap is overwritten without being freed; the
// move constructor starts empty and move assignment calls FreeHeap first. A heap block changes
// owner, while inline text has to be copied. Other ends up empty and usable.
void FString::TakeFrom(FString& Other)
{
    if (Other.Heap)
    {
        Heap = Other.Heap;
        Capacity = Other.Capacity;
        Length = Other.Length;
        Other.Heap = nullptr;
        Other.Capacity = InlineCapacity;
    }
    else
    {
        Length = 0;
        // Inline text has at most InlineCapacity characters, so this append cannot allocate, which
        // the noexcept move operations depend on.
        AppendRaw(Other.Inline, Other.Length);
    }
    Other.Length = 0;
    Other.Inline[0] = 0;
}

bool FString::Equals(const FString& Other, ESearchCase::Type Case) const
{
    // Case folding maps one character to one character, so different lengths can never be equal.
    // The test also keeps the loop within Other.
    if (Len() != Other.Len())
    {
        return false;
    }
    for (size_t i = 0; i < GetStringView().size(); ++i)
    {
        if (!CharsEqual(GetStringView()[i], Other.GetStringView()[i], Case))
        {
            return false;
        }
    }
    return true;
}

// Orders by the first differing character, folded if asked. If one string is a prefix of the other
// the shorter comes first, so "ab" sorts before "abc".
int32 FString::Compare(const FString& Other, ESearchCase::Type Case) const
{
    const size_t N = std::min(GetStringView().size(), Other.GetStringView().size());
    for (size_t i = 0; i < N; ++i)
    {
        TCHAR A = GetStringView()[i];
        TCHAR B = Other.GetStringView()[i];
        if (Case == ESearchCase::IgnoreCase)
        {
            A = FChar::ToLower(A);
            B = FChar::ToLower(B);
        }
        if (A != B)
        {
            return A < B ? -1 : 1;
        }
    }
    if (GetStringView().size() == Other.GetStringView().size())
    {
        return 0;
    }
    return GetStringView().size() < Other.GetStringView().size() ? -1 : 1;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type Case) const
{
    // Left would clamp an oversized length anyway; testing first avoids building a copy that
    // cannot match.
    return Prefix.Len() <= Len() && Left(Prefix.Len()).Equals(Prefix, Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type Case) const
{
    return Suffix.Len() <= Len() && Right(Suffix.Len()).Equals(Suffix, Case);
}

// Tries every candidate position in turn and returns the index of the match's first character, or
// INDEX_NONE. An empty Sub matches at the first position tried.
int32 FString::Find(const FString& Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const
{
    const int32 N = Len();
    const int32 M = Sub.Len();
    if (M > N)
    {
        return INDEX_NONE;
    }
    auto MatchesAt = [&](int32 At)
    {
        for (int32 j = 0; j < M; ++j)
        {
            if (!CharsEqual(GetStringView()[static_cast<size_t>(At + j)], Sub.GetStringView()[static_cast<size_t>(j)],
                            Case))
            {
                return false;
            }
        }
        return true;
    };
    if (Dir == ESearchDir::FromStart)
    {
        const int32 Start = StartPosition == INDEX_NONE ? 0 : std::max(StartPosition, 0);
        for (int32 i = Start; i + M <= N; ++i)
        {
            if (MatchesAt(i))
            {
                return i;
            }
        }
    }
    else
    {
        // Searching backwards, StartPosition bounds where the match ends, not where it begins.
        // Looking for "ab" in "abcab" starts at 5 - 2 = 3 and hits there; with StartPosition 3 it
        // starts at 1 and finds index 0.
        const int32 Start = StartPosition == INDEX_NONE ? N - M : std::min(StartPosition - M, N - M);
        for (int32 i = Start; i >= 0; --i)
        {
            if (MatchesAt(i))
            {
                return i;
            }
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
    const size_t Pos = GetStringView().find(Char);
    // The miss value npos must be translated before the cast, because callers test OutIndex
    // against INDEX_NONE.
    OutIndex = Pos == std::wstring::npos ? INDEX_NONE : static_cast<int32>(Pos);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
    const size_t Pos = GetStringView().rfind(Char);
    OutIndex = Pos == std::wstring::npos ? INDEX_NONE : static_cast<int32>(Pos);
    return OutIndex != INDEX_NONE;
}

FString FString::Left(int32 Count) const
{
    return FString(GetStringView().substr(0, static_cast<size_t>(std::clamp(Count, 0, Len()))));
}

FString FString::Right(int32 Count) const
{
    const int32 C = std::clamp(Count, 0, Len());
    return FString(GetStringView().substr(static_cast<size_t>(Len() - C)));
}

// Out-of-range arguments shrink the slice instead of failing. Count is clamped to what remains
// after S, so the huge default Count means "to the end" and S + Count is never computed.
FString FString::Mid(int32 Start, int32 Count) const
{
    const int32 S = std::clamp(Start, 0, Len());
    const int32 C = std::clamp(Count, 0, Len() - S);
    return FString(GetStringView().substr(static_cast<size_t>(S), static_cast<size_t>(C)));
}

FString FString::LeftChop(int32 Count) const
{
    // Chopping more than the length gives a negative count, which Left clamps to an empty string.
    // A negative Count chops nothing.
    return Left(Len() - std::max(Count, 0));
}

FString FString::RightChop(int32 Count) const
{
    return Mid(std::max(Count, 0));
}

FString FString::TrimStart() const
{
    size_t i = 0;
    while (i < GetStringView().size() && FChar::IsWhitespace(GetStringView()[i]))
    {
        ++i;
    }
    return FString(GetStringView().substr(i));
}

FString FString::TrimEnd() const
{
    size_t n = GetStringView().size();
    while (n > 0 && FChar::IsWhitespace(GetStringView()[n - 1]))
    {
        --n;
    }
    return FString(GetStringView().substr(0, n));
}

FString FString::TrimStartAndEnd() const
{
    return TrimStart().TrimEnd();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
    // The minimum of two characters matters: in a lone quote mark the same character is both front
    // and back, and it is left in place.
    if (Len() >= 2 && GetStringView().front() == L'"' && GetStringView().back() == L'"')
    {
        if (bQuotesRemoved)
        {
            *bQuotesRemoved = true;
        }
        return Mid(1, Len() - 2);
    }
    if (bQuotesRemoved)
    {
        *bQuotesRemoved = false;
    }
    return *this;
}

FString FString::ToLower() const
{
    FString Out(*this);
    // Folds the copy in place; this works because folding never changes the number of characters.
    for (TCHAR& C : std::span<TCHAR>(Out.Buf(), static_cast<size_t>(Out.Length)))
    {
        C = FChar::ToLower(C);
    }
    return Out;
}

FString FString::ToUpper() const
{
    FString Out(*this);
    for (TCHAR& C : std::span<TCHAR>(Out.Buf(), static_cast<size_t>(Out.Length)))
    {
        C = FChar::ToUpper(C);
    }
    return Out;
}

// Searches the original text and builds the result separately, so inserted text is never searched
// again. Replacing "aa" with "b" in "aaa" hits at 0, continues at 2 and returns "ba". A null To
// deletes the matches.
FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case) const
{
    const FString FromS(From);
    // An empty From would match at Pos without moving it forward, and the loop below would never
    // end.
    if (FromS.IsEmpty())
    {
        return *this;
    }
    FString Out;
    int32 Pos = 0;
    while (true)
    {
        const int32 Hit = Find(FromS, Case, ESearchDir::FromStart, Pos);
        if (Hit == INDEX_NONE)
        {
            break;
        }
        Out += Mid(Pos, Hit - Pos);
        Out += To;
        Pos = Hit + FromS.Len();
    }
    Out += Mid(Pos);
    return Out;
}

// Cuts at the first or last delimiter, depending on Dir, and drops the delimiter itself. Either
// output may be null, and both stay untouched when there is no match.
bool FString::Split(const FString& Delim, FString* LeftS, FString* RightS, ESearchCase::Type Case, ESearchDir::Type Dir) const
{
    const int32 Hit = Find(Delim, Case, Dir);
    if (Hit == INDEX_NONE)
    {
        return false;
    }
    if (LeftS)
    {
        *LeftS = Left(Hit);
    }
    if (RightS)
    {
        *RightS = Mid(Hit + Delim.Len());
    }
    return true;
}

int32 FString::ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty) const
{
    Out.Reset();
    const FString D(Delim);
    if (D.IsEmpty())
    {
        // With no delimiter the whole string is the single piece, still subject to culling.
        if (!IsEmpty() || !bCullEmpty)
        {
            Out.Add(*this);
        }
        return Out.Num();
    }
    int32 Pos = 0;
    // The comparison includes Len() so that a trailing delimiter yields a last empty piece.
    // Without culling, "a,b," gives "a", "b" and "": Pos becomes 4, which equals Len().
    while (Pos <= Len())
    {
        int32 Hit = Find(D, ESearchCase::CaseSensitive, ESearchDir::FromStart, Pos);
        if (Hit == INDEX_NONE)
        {
            // With no delimiter left, the piece runs to the end. Pos then becomes Len() plus at
            // least 1, which ends the loop.
            Hit = Len();
        }
        FString Piece = Mid(Pos, Hit - Pos);
        if (!bCullEmpty || !Piece.IsEmpty())
        {
            Out.Add(std::move(Piece));
        }
        Pos = Hit + D.Len();
    }
    return Out.Num();
}

// Accepts an optional sign, digits and at most one dot, with at least one digit. "-5", ".5" and
// "5." pass; "-", "." and "1e3" do not.
bool FString::IsNumeric() const
{
    if (IsEmpty())
    {
        return false;
    }
    size_t i = 0;
    if (GetStringView()[0] == L'-' || GetStringView()[0] == L'+')
    {
        i = 1;
    }
    bool bDigit = false;
    bool bDot = false;
    for (; i < GetStringView().size(); ++i)
    {
        if (FChar::IsDigit(GetStringView()[i]))
        {
            bDigit = true;
        }
        else if (GetStringView()[i] == L'.' && !bDot)
        {
            bDot = true;
        }
        else
        {
            return false;
        }
    }
    return bDigit;
}

FString FString::Printf(const TCHAR* Fmt, ...)
{
    if (!Fmt)
    {
        return FString();
    }
    // %s means a TCHAR string, as in the engine; the C library calls that %ls.
    FString WideFmt;
    for (const TCHAR* P = Fmt; *P; ++P)
    {
        WideFmt += *P;
        if (*P != L'%')
        {
            continue;
        }
        // Steps over the percent sign already copied, then carries flags, width, precision and
        // length modifiers across unchanged up to the conversion letter.
        ++P;
        if (*P == L'%')
        {
            WideFmt += L'%';
            continue;
        }
        // The test for *P is needed because wcschr also finds the terminator of its search set;
        // without it, a format ending inside a specifier would be read past its end.
        while (*P && std::wcschr(L"-+ #0123456789.*", *P))
        {
            WideFmt += *P++;
        }
        bool bLong = false;
        while (*P && std::wcschr(L"hlLqjzt", *P))
        {
            bLong = true;
            WideFmt += *P++;
        }
        if (!*P)
        {
            break;
        }
        // An explicit length modifier is respected, so only a bare %s or %c gains the l: "%5s"
        // becomes "%5ls" while "%ls" stays as it is.
        if ((*P == L's' || *P == L'c') && !bLong)
        {
            WideFmt += L'l';
        }
        WideFmt += *P;
    }

    // Short results are formatted straight into the inline buffer.
    FString Out;
    while (true)
    {
        // The argument list is used up by a formatting attempt, so it has to be started afresh for
        // a retry.
        va_list Args;
        va_start(Args, Fmt);
        const size_t Room = static_cast<size_t>(Out.Capacity) + 1;
        const int Written = std::vswprintf(Out.Buf(), Room, *WideFmt, Args);
        va_end(Args);
        // vswprintf reports a short buffer as a negative value rather than the size needed, so the
        // loop can only grow and try again. A genuine formatting error looks the same, which is
        // why growth has a limit.
        if (Written >= 0 && static_cast<size_t>(Written) < Room)
        {
            Out.Length = Written;
            return Out;
        }
        Out.Buf()[0] = 0;
        if (Room > (1u << 24))
        {
            return FString(TEXT("<format error>"));
        }
        // Capacity goes 127, 508, 2032 and so on. Length is still 0, so Grow copies just the
        // terminator written above.
        Out.Grow(Out.Capacity * 4);
    }
}

FString FString::FromInt(int32 Value)
{
    return Printf(TEXT("%d"), Value);
}

// Formats with six decimals, then drops trailing zeros down to MinFractionalDigits. With 1,
// "3.500000" becomes "3.5" and "3.000000" becomes "3.0"; with 0 the latter loses its dot too and
// becomes "3". Text without a dot, such as an infinity, is returned as it is.
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
    FString Out = Printf(TEXT("%f"), Value);
    int32 Dot = INDEX_NONE;
    if (!Out.FindChar(L'.', Dot))
    {
        return Out;
    }
    int32 End = Out.Len();
    while (End > Dot + 1 + MinFractionalDigits && Out[End - 1] == L'0')
    {
        --End;
    }
    if (End == Dot + 1 && MinFractionalDigits <= 0)
    {
        --End;
    }
    return Out.Left(End);
}

std::string FString::ToUtf8() const
{
    std::string Out;
    Out.reserve(GetStringView().size());
    for (wchar_t C : GetStringView())
    {
        AppendUtf8(Out, static_cast<uint32>(C));
    }
    return Out;
}

// Folds letter case because operator== does; otherwise equal keys could land in different hash
// buckets.
uint32 GetTypeHash(const FString& Str)
{
    uint32 Hash = 2166136261u;
    for (TCHAR C : Str)
    {
        Hash = (Hash ^ static_cast<uint32>(FChar::ToLower(C))) * 16777619u;
    }
    return Hash;
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Str) : Converted(FString(Str).ToUtf8()) {}

FUTF8ToTCHAR::FUTF8ToTCHAR(const char* Str) : Converted(DecodeUtf8(Str)) {}

// The result of iswalpha depends on the C locale; the added range makes accented Latin letters
// count under any locale.
bool FChar::IsAlpha(TCHAR C)
{
    return std::iswalpha(static_cast<wint_t>(C)) != 0 || (C >= 0xC0 && C <= 0x24F);
}

// Locale-free folding: ASCII and Latin-1/Latin Extended-A, which covers German.
TCHAR FChar::ToLower(TCHAR C)
{
    if (C >= L'A' && C <= L'Z')
    {
        return static_cast<TCHAR>(C + 32);
    }
    // Capitals in this block sit 32 below their small forms, so 0xC4 becomes 0xE4. 0xD7 is the
    // multiplication sign and has no lower case.
    if ((C >= 0xC0 && C <= 0xDE) && C != 0xD7)
    {
        return static_cast<TCHAR>(C + 32);
    }
    if (C >= 0x100 && C <= 0x17F && (C % 2) == 0)
    {
        return static_cast<TCHAR>(C + 1);
    }
    return C;
}

TCHAR FChar::ToUpper(TCHAR C)
{
    if (C >= L'a' && C <= L'z')
    {
        return static_cast<TCHAR>(C - 32);
    }
    // Mirrors ToLower, leaving out the division sign 0xF7. 0xDF and 0xFF lie outside the range
    // because their capitals are not 32 below.
    if ((C >= 0xE0 && C <= 0xFE) && C != 0xF7)
    {
        return static_cast<TCHAR>(C - 32);
    }
    if (C >= 0x100 && C <= 0x17F && (C % 2) == 1)
    {
        return static_cast<TCHAR>(C - 1);
    }
    return C;
}

int32 FCString::Strlen(const TCHAR* Str)
{
    return Str ? static_cast<int32>(std::wcslen(Str)) : 0;
}

// Null counts as an empty string. The comparison is case-sensitive, and only the sign of the
// result is meaningful.
int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
    return std::wcscmp(A ? A : L"", B ? B : L"");
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
    return FString(A).Compare(FString(B), ESearchCase::IgnoreCase);
}

// Compares at most Count characters after folding, treating null as empty. A Count of 0 or less
// compares as equal.
int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count)
{
    A = A ? A : L"";
    B = B ? B : L"";
    for (int32 i = 0; i < Count; ++i)
    {
        const TCHAR CA = FChar::ToLower(A[i]);
        const TCHAR CB = FChar::ToLower(B[i]);
        if (CA != CB)
        {
            return CA < CB ? -1 : 1;
        }
        // Both characters are equal here, so a zero means both strings ended together; going on
        // would read past their terminators.
        if (CA == 0)
        {
            return 0;
        }
    }
    return 0;
}

// Returns a pointer into Str, not a copy, so it lives only as long as Str does.
const TCHAR* FCString::Stristr(const TCHAR* Str, const TCHAR* Find)
{
    if (!Str || !Find)
    {
        return nullptr;
    }
    const int32 FindLen = Strlen(Find);
    for (const TCHAR* P = Str; *P; ++P)
    {
        if (Strnicmp(P, Find, FindLen) == 0)
        {
            return P;
        }
    }
    // Reached with an empty Find only if Str is empty as well, since otherwise the first
    // comparison already matched.
    return FindLen == 0 ? Str : nullptr;
}

float FCString::Atof(const TCHAR* Str)
{
    return static_cast<float>(Atod(Str));
}

// Like the C library: leading blanks skipped, a non-number reads as 0, "nan" as NaN.
double FCString::Atod(const TCHAR* Str)
{
    return Str ? std::wcstod(Str, nullptr) : 0.0;
}

// Base 10 is fixed, so "010" reads as 10 and not as octal. Parsing stops at the first character
// that is no digit: "12px" gives 12.
int32 FCString::Atoi(const TCHAR* Str)
{
    return Str ? static_cast<int32>(std::wcstol(Str, nullptr, 10)) : 0;
}

int64 FCString::Atoi64(const TCHAR* Str)
{
    return Str ? static_cast<int64>(std::wcstoll(Str, nullptr, 10)) : 0;
}
