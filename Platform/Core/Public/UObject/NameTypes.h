// FName: an interned, case-insensitive name. Comparing two names compares two
// integers; the first spelling seen is the one ToString() gives back. Names live for
// the whole process (the table only grows), so make them once, not per frame.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum EName
{
    NAME_None = 0,
};

class FName
{
public:
    FName() = default;
    FName(EName) {}
    FName(const TCHAR* Name);
    FName(const FString& Name) : FName(*Name) {}

    bool IsNone() const { return Index == 0; }
    bool IsValid() const { return true; }
    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    // Pointer to the interned text; stable for the process's life.
    const TCHAR* GetPlainNameString() const;
    int32 GetComparisonIndex() const { return Index; }

    bool operator==(const FName& Other) const { return Index == Other.Index; }
    bool operator!=(const FName& Other) const { return Index != Other.Index; }
    bool operator==(EName Other) const { return Other == NAME_None && Index == 0; }
    bool operator!=(EName Other) const { return !(*this == Other); }
    bool operator<(const FName& Other) const { return Index < Other.Index; }
    // Case-insensitive comparison by text, for stable sorting.
    int32 Compare(const FName& Other) const;

private:
    int32 Index = 0;
};

inline uint32 GetTypeHash(const FName& Name)
{
    return static_cast<uint32>(Name.GetComparisonIndex());
}

template <>
struct std::hash<FName>
{
    size_t operator()(const FName& Name) const noexcept { return static_cast<size_t>(Name.GetComparisonIndex()); }
};
