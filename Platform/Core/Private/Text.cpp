#include "Internationalization/Text.h"

FText FText::FromString(const FString& Str)
{
    FText Out;
    Out.Display = Str;
    return Out;
}

FText FText::FromString(FString&& Str)
{
    FText Out;
    Out.Display = std::move(Str);
    return Out;
}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::AsNumber(int32 Value)
{
    return FromString(FString::FromInt(Value));
}

FText FText::AsLocalizable(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source)
{
    FText Out;
    Out.Display = FString(Source);
    Out.Namespace = FString(Namespace);
    Out.Key = FString(Key);
    Out.bLocalizable = true;
    return Out;
}
