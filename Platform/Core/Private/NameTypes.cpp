/*
 * Interns names in a process-wide table, so that a name is just an index. Lookup goes through a
 * lower-case copy, while the entry keeps the spelling seen first: after "Foo", the name "FOO"
 * shares its index and prints as "Foo". Entries are never removed.
 */
#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
    struct FNameTable
    {
        std::mutex Mutex;
        // Entry 0 is None. A deque keeps every entry's address stable as the table grows.
        std::deque<std::wstring> Entries{std::wstring(L"None")};
        std::unordered_map<std::wstring, int32> ByFoldedText{{L"none", 0}};
    };

    FNameTable& Table()
    {
        static FNameTable* Instance = new FNameTable();
        return *Instance;
    }
}

// Null or empty text leaves Index at its default and does not touch the table.
FName::FName(const TCHAR* Name)
{
    if (!Name || !*Name)
    {
        return;
    }
    std::wstring Folded(Name);
    for (wchar_t& C : Folded)
    {
        C = FChar::ToLower(C);
    }
    FNameTable& T = Table();
    std::lock_guard<std::mutex> Lock(T.Mutex);
    auto It = T.ByFoldedText.find(Folded);
    if (It != T.ByFoldedText.end())
    {
        Index = It->second;
        return;
    }
    Index = static_cast<int32>(T.Entries.size());
    T.Entries.emplace_back(Name);
    T.ByFoldedText.emplace(std::move(Folded), Index);
}

const TCHAR* FName::GetPlainNameString() const
{
    FNameTable& T = Table();
    std::lock_guard<std::mutex> Lock(T.Mutex);
    // The pointer outlives the lock, since entries are neither moved nor changed once added.
    return T.Entries[static_cast<size_t>(Index)].c_str();
}

FString FName::ToString() const
{
    return FString(GetPlainNameString());
}

// Orders by text without regard to case; index order would merely reflect which name was created
// first.
int32 FName::Compare(const FName& Other) const
{
    return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}
