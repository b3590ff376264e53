/*
 * Makes texts of two kinds: plain ones that hold their own string, and localizable ones that share
 * a record. AsLocalizable looks the record up by namespace, key and source in one table behind a
 * mutex, and adds it on first use. Entries are not removed, so equal triples share one record.
 */
#include "Internationalization/Text.h"

#include <map>
#include <mutex>
#include <tuple>

namespace
{
    using FTextKey = std::tuple<std::wstring_view, std::wstring_view, std::wstring_view>;

    // Each key views the strings of the record it maps to, so it is valid as long as its entry.
    struct FLocalizedTable
    {
        std::mutex Mutex;
        std::map<FTextKey, std::shared_ptr<const FText::FLocalizedData>> Entries;
    };

    FLocalizedTable& GetLocalizedTable()
    {
        static FLocalizedTable Table;
        return Table;
    }

    const FString& EmptyString()
    {
        static const FString Empty;
        return Empty;
    }
} // namespace

FText FText::FromString(const FString& Str)
{
    FText Out;
    Out.Invariant = Str;
    return Out;
}

FText FText::FromString(FString&& Str)
{
    FText Out;
    Out.Invariant = std::move(Str);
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
    // Null parts count as empty. These views point into the caller's strings and serve just for
    // the search.
    const FTextKey Lookup(Namespace ? Namespace : L"", Key ? Key : L"", Source ? Source : L"");
    FLocalizedTable& Table = GetLocalizedTable();
    FText Out;
    // Held across both search and insertion, so two threads cannot each create a record for the
    // same triple.
    std::lock_guard<std::mutex> Lock(Table.Mutex);
    auto It = Table.Entries.find(Lookup);
    if (It == Table.Entries.end())
    {
        auto Data = std::make_shared<FLocalizedData>(
            FLocalizedData{FString(std::get<0>(Lookup)), FString(std::get<1>(Lookup)), FString(std::get<2>(Lookup))});
        // The stored key must view the record's strings, since the caller's may go away. Moving
        // Data below moves the pointer, not the strings, so the views hold.
        const FTextKey Owned(Data->Namespace.GetStringView(), Data->Key.GetStringView(), Data->Source.GetStringView());
        It = Table.Entries.emplace(Owned, std::move(Data)).first;
    }
    Out.Localized = It->second;
    return Out;
}

const FString& FText::GetNamespace() const
{
    // Returns a reference, so a text without a record needs a static empty string to refer to.
    return Localized ? Localized->Namespace : EmptyString();
}

const FString& FText::GetKey() const
{
    return Localized ? Localized->Key : EmptyString();
}
