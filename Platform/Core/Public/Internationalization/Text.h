// FText: text shown to the player. A localisable text keeps its namespace, key and
// source string (NSLOCTEXT / LOCTEXT); this build ships no translations, so the
// displayed string is the source string. FromString makes a culture-invariant text.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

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

    bool IsEmpty() const { return Display.IsEmpty(); }
    bool IsEmptyOrWhitespace() const { return Display.TrimStartAndEnd().IsEmpty(); }
    const FString& ToString() const { return Display; }
    bool EqualTo(const FText& Other) const { return Display.Equals(Other.Display, ESearchCase::CaseSensitive); }
    bool IsLocalizable() const { return bLocalizable; }
    const FString& GetNamespace() const { return Namespace; }
    const FString& GetKey() const { return Key; }

private:
    FString Display;
    FString Namespace;
    FString Key;
    bool bLocalizable = false;
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsLocalizable(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::FromString(TEXT(InTextLiteral))
