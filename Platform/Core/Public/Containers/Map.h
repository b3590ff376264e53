// TMap: a hash map with the engine's API (Add, Find returning a pointer, FindRef,
// Contains, Remove, FindOrAdd). Iteration yields pairs with Key and Value in
// insertion order, as the engine's map does while nothing is removed.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <functional>
#include <unordered_map>

// Key is not const, so that TArray can move pairs about when it removes one. Code that iterates a
// TMap must not change Key, because the map's index holds its own copy.
template <typename K, typename V>
struct TPair
{
    K Key;
    V Value;
    TPair() = default;
    TPair(const K& InKey, const V& InValue) : Key(InKey), Value(InValue) {}
    TPair(const K& InKey, V&& InValue) : Key(InKey), Value(std::move(InValue)) {}
};

template <typename K>
struct TMapDefaultHasher
{
    // Prefers a GetTypeHash overload for the key type and falls back to std::hash. The hash must
    // agree with the key's operator==: for FString both ignore case, so "Ammo" and "AMMO" are the
    // same key.
    size_t operator()(const K& Key) const
    {
        if constexpr (requires { GetTypeHash(Key); })
        {
            return static_cast<size_t>(GetTypeHash(Key));
        }
        else
        {
            return std::hash<K>()(Key);
        }
    }
};

template <typename K, typename V>
class TMap
{
public:
    using PairType = TPair<K, V>;

    int32 Num() const { return Pairs.Num(); }
    bool IsEmpty() const { return Pairs.IsEmpty(); }

    // An existing key has its value replaced and keeps its place in the iteration order, along
    // with the key as first spelled. The returned reference lasts until the map next changes its
    // pairs.
    V& Add(const K& Key, const V& Value)
    {
        if (V* Existing = Find(Key))
        {
            *Existing = Value;
            return *Existing;
        }
        // Runs before the pair is appended, because Num() is then exactly the position the new
        // pair will get.
        Index.emplace(Key, Pairs.Num());
        return Pairs[Pairs.Emplace(Key, Value)].Value;
    }
    V& Add(const K& Key, V&& Value)
    {
        if (V* Existing = Find(Key))
        {
            *Existing = std::move(Value);
            return *Existing;
        }
        Index.emplace(Key, Pairs.Num());
        return Pairs[Pairs.Emplace(Key, std::move(Value))].Value;
    }
    V& Add(const K& Key) { return FindOrAdd(Key); }
    V& Emplace(const K& Key, V&& Value) { return Add(Key, std::move(Value)); }
    // A missing key gets a value-initialized V, so numbers start at 0 and counters can be
    // incremented directly.
    V& FindOrAdd(const K& Key)
    {
        if (V* Existing = Find(Key))
        {
            return *Existing;
        }
        return Add(Key, V());
    }
    V* Find(const K& Key)
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    const V* Find(const K& Key) const
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    // Returns a copy, or a value-initialized V for a missing key, without inserting anything.
    V FindRef(const K& Key) const
    {
        const V* Found = Find(Key);
        return Found ? *Found : V();
    }
    V& FindChecked(const K& Key)
    {
        V* Found = Find(Key);
        check(Found);
        return *Found;
    }
    bool Contains(const K& Key) const { return Index.find(Key) != Index.end(); }
    // Unlike std::map, this does not insert: the key must already be present.
    V& operator[](const K& Key) { return FindChecked(Key); }

    int32 Remove(const K& Key)
    {
        auto It = Index.find(Key);
        if (It == Index.end())
        {
            return 0;
        }
        const int32 Removed = It->second;
        // Keeps insertion order but shifts later pairs down, so their stored positions are
        // outdated. With a, b, c at 0, 1, 2, removing a puts b at 0 and c at 1; hence the full
        // rebuild, which makes a removal cost time linear in the map's size.
        Pairs.RemoveAt(Removed);
        Index.clear();
        for (int32 i = 0; i < Pairs.Num(); ++i)
        {
            Index.emplace(Pairs[i].Key, i);
        }
        return 1;
    }
    void Empty()
    {
        Pairs.Empty();
        Index.clear();
    }
    void Reset()
    {
        Pairs.Reset();
        Index.clear();
    }
    void GenerateKeyArray(TArray<K>& Out) const
    {
        Out.Reset();
        for (const PairType& Pair : Pairs)
        {
            Out.Add(Pair.Key);
        }
    }
    void GenerateValueArray(TArray<V>& Out) const
    {
        Out.Reset();
        for (const PairType& Pair : Pairs)
        {
            Out.Add(Pair.Value);
        }
    }

    auto begin() { return Pairs.begin(); }
    auto end() { return Pairs.end(); }
    auto begin() const { return Pairs.begin(); }
    auto end() const { return Pairs.end(); }

private:
    // Holds the data in iteration order. Pairs and Index must change together, so that Index maps
    // the key of Pairs[i] to i.
    TArray<PairType> Pairs;
    std::unordered_map<K, int32, TMapDefaultHasher<K>> Index;
};
