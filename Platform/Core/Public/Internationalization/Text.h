// FText: text shown to the player. A localisable text keeps its namespace, key and
// source string (NSLOCTEXT / LOCTEXT); this build ships no translations, so the
// displayed string is the source string. FromString makes a culture-invariant text.
// Localisable texts share one immutable record per (namespace, key, source), made on
// first use, so copying them or repeating an NSLOCTEXT never allocates afterwards.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <memory>

class FText
{
public:
    FText() = default;

    static FText FromString(const FString& Str);
    static FText FromString(FString&& Str);
    static FText AsCultureInvariant(const FString& Str) { return FromString(Str); }
    static const FText& GetEmpty();
    static FText AsNumber(int32 Value);
    // What NSLOCTEXT expands to.
    static FText AsLocalizable(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source);

    bool IsEmpty() const { return ToString().IsEmpty(); }
    bool IsEmptyOrWhitespace() const { return ToString().TrimStartAndEnd().IsEmpty(); }
    const FString& ToString() const { return Localized ? Localized->Source : Invariant; }
    bool EqualTo(const FText& Other) const { return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive); }
    bool IsLocalizable() const { return Localized != nullptr; }
    const FString& GetNamespace() const;
    const FString& GetKey() const;

    struct FLocalizedData
    {
        FString Namespace;
        FString Key;
        FString Source;
    };

private:
    FString Invariant;
    std::shared_ptr<const FLocalizedData> Localized;
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsLocalizable(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::FromString(TEXT(InTextLiteral))
