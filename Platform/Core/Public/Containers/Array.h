// TArray: a contiguous, growable array with the engine's API. Storage comes from the
// global allocator, which the primary module routes to FMemory, so allocations made
// through TArray are counted. Reset() keeps the capacity (use it on per-frame paths);
// Empty() frees it.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Wraps std::vector behind int32 sizes and indices. Operations that grow the array may move its
// storage, which invalidates pointers, references and iterators obtained earlier.
template <typename T>
class TArray
{
public:
    using ElementType = T;
    using SizeType = int32;

    TArray() = default;
    TArray(std::initializer_list<T> Init) : Data(Init) {}
    // Copies Count elements from Ptr. Ptr may be null only if Count is 0.
    TArray(const T* Ptr, int32 Count) : Data(Ptr, Ptr + Count) {}

    int32 Num() const { return static_cast<int32>(Data.size()); }
    // The number of elements that fit before the next reallocation, not the number in use.
    int32 Max() const { return static_cast<int32>(Data.capacity()); }
    bool IsEmpty() const { return Data.empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

    T* GetData() { return Data.data(); }
    const T* GetData() const { return Data.data(); }

    T& operator[](int32 Index)
    {
        // The test comes before the cast, since a negative index converted to size_t would become
        // a huge one. It passes the index and the current size on for the report.
        if (!IsValidIndex(Index)) ::VimbelAssert::FailIndex(Index, Num(), __FILE__, __LINE__);
        return Data[static_cast<size_t>(Index)];
    }
    const T& operator[](int32 Index) const
    {
        if (!IsValidIndex(Index)) ::VimbelAssert::FailIndex(Index, Num(), __FILE__, __LINE__);
        return Data[static_cast<size_t>(Index)];
    }

    // Counts back from the end: in an array of 5, Last(1) is index 3. On an empty array the index
    // becomes -1, which operator[] catches.
    T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
    const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
    T& Top() { return Last(); }

    int32 Add(const T& Item)
    {
        Data.push_back(Item);
        return Num() - 1;
    }
    int32 Add(T&& Item)
    {
        Data.push_back(std::move(Item));
        return Num() - 1;
    }
    // Builds the element in place from constructor arguments, avoiding a temporary T.
    template <typename... ArgTypes>
    int32 Emplace(ArgTypes&&... Args)
    {
        Data.emplace_back(std::forward<ArgTypes>(Args)...);
        return Num() - 1;
    }
    // The reference is valid only until the array next reallocates or the element is moved by a
    // removal.
    template <typename... ArgTypes>
    T& Emplace_GetRef(ArgTypes&&... Args)
    {
        return Data.emplace_back(std::forward<ArgTypes>(Args)...);
    }
    // Returns the index of the existing equal element, or of the new one. The linear search makes
    // repeated use on large arrays costly.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }
    // Returns the index of the first new element: adding 2 to an array of 3 returns 3 and fills
    // indices 3 and 4.
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 First = Num();
        Data.resize(Data.size() + static_cast<size_t>(Count));
        return First;
    }
    // Growing through resize value-initializes, so plain numbers and pointers already become zero;
    // a class with its own default constructor gets whatever that sets.
    int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
    void Insert(const T& Item, int32 Index)
    {
        // Index equal to Num() is allowed and appends. Later elements move up by one.
        check(Index >= 0 && Index <= Num());
        Data.insert(Data.begin() + Index, Item);
    }
    void Append(const TArray& Other) { Data.insert(Data.end(), Other.Data.begin(), Other.Data.end()); }
    void Append(const T* Ptr, int32 Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }

    // Keeps the order of the rest by shifting later elements down, so their indices drop by Count.
    void RemoveAt(int32 Index, int32 Count = 1)
    {
        check(Index >= 0 && Count >= 0 && Index + Count <= Num());
        Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
    }
    // Fills the gap with the last element instead of shifting, which takes constant time but
    // changes the order: removing index 1 from a, b, c, d leaves a, d, c.
    void RemoveAtSwap(int32 Index)
    {
        check(IsValidIndex(Index));
        if (Index != Num() - 1)
        {
            std::swap(Data[static_cast<size_t>(Index)], Data.back());
        }
        Data.pop_back();
    }
    // Removes all equal elements in one pass, keeps the order of the others and returns how many
    // went.
    int32 Remove(const T& Item)
    {
        const auto OldSize = Data.size();
        Data.erase(std::remove(Data.begin(), Data.end(), Item), Data.end());
        return static_cast<int32>(OldSize - Data.size());
    }
    int32 RemoveSingle(const T& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAt(Index);
        return 1;
    }
    template <typename Predicate>
    int32 RemoveAll(Predicate Pred)
    {
        const auto OldSize = Data.size();
        Data.erase(std::remove_if(Data.begin(), Data.end(), Pred), Data.end());
        return static_cast<int32>(OldSize - Data.size());
    }
    T Pop()
    {
        check(!Data.empty());
        // The value must be moved out before pop_back destroys the element.
        T Item = std::move(Data.back());
        Data.pop_back();
        return Item;
    }

    // Keeps the allocation: the per-frame way to clear.
    void Reset(int32 NewSize = 0)
    {
        Data.clear();
        if (NewSize > 0)
        {
            // NewSize is only room to reserve; Num() is 0 afterwards either way.
            Data.reserve(static_cast<size_t>(NewSize));
        }
    }
    // Frees the allocation unless Slack asks to keep room.
    void Empty(int32 Slack = 0)
    {
        // clear() would keep the capacity. Swapping hands the old buffer to a temporary, which
        // frees it at the end of this statement.
        std::vector<T>().swap(Data);
        if (Slack > 0)
        {
            Data.reserve(static_cast<size_t>(Slack));
        }
    }
    void Reserve(int32 Count) { Data.reserve(static_cast<size_t>(Count)); }
    // Shrinking destroys the tail but keeps the capacity; growing value-initializes the new
    // elements.
    void SetNum(int32 Count) { Data.resize(static_cast<size_t>(Count)); }
    void SetNumZeroed(int32 Count) { Data.resize(static_cast<size_t>(Count)); }
    void Shrink() { Data.shrink_to_fit(); }

    int32 Find(const T& Item) const
    {
        for (int32 i = 0; i < Num(); ++i)
        {
            if (Data[static_cast<size_t>(i)] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // OutIndex is written on a miss too, where it becomes INDEX_NONE.
    bool Find(const T& Item, int32& OutIndex) const
    {
        OutIndex = Find(Item);
        return OutIndex != INDEX_NONE;
    }
    // Needs only an operator== between T and KeyType, so a struct can be looked up by an id
    // without building a whole element.
    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const
    {
        for (int32 i = 0; i < Num(); ++i)
        {
            if (Data[static_cast<size_t>(i)] == Key)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    template <typename Predicate>
    int32 IndexOfByPredicate(Predicate Pred) const
    {
        for (int32 i = 0; i < Num(); ++i)
        {
            if (Pred(Data[static_cast<size_t>(i)]))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // Returns a pointer into the storage, or null without a match. It must not be kept across
    // calls that add or remove elements.
    template <typename Predicate>
    T* FindByPredicate(Predicate Pred)
    {
        const int32 Index = IndexOfByPredicate(Pred);
        return Index == INDEX_NONE ? nullptr : &Data[static_cast<size_t>(Index)];
    }
    template <typename Predicate>
    const T* FindByPredicate(Predicate Pred) const
    {
        const int32 Index = IndexOfByPredicate(Pred);
        return Index == INDEX_NONE ? nullptr : &Data[static_cast<size_t>(Index)];
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
    template <typename Predicate>
    bool ContainsByPredicate(Predicate Pred) const
    {
        return IndexOfByPredicate(Pred) != INDEX_NONE;
    }

    // Needs operator< on T and may reorder equal elements; use StableSort where their order
    // matters.
    void Sort() { std::sort(Data.begin(), Data.end()); }
    template <typename Predicate>
    void Sort(Predicate Pred)
    {
        std::sort(Data.begin(), Data.end(), Pred);
    }
    template <typename Predicate>
    void StableSort(Predicate Pred)
    {
        std::stable_sort(Data.begin(), Data.end(), Pred);
    }

    bool operator==(const TArray& Other) const { return Data == Other.Data; }
    bool operator!=(const TArray& Other) const { return Data != Other.Data; }

    auto begin() { return Data.begin(); }
    auto end() { return Data.end(); }
    auto begin() const { return Data.begin(); }
    auto end() const { return Data.end(); }

private:
    std::vector<T> Data;
};
