// FMemory: the engine's allocator. Every block from Malloc/Realloc must go back
// through Free (or Realloc). The primary game module routes the process-wide
// operator new and delete here (REPLACEMENT_OPERATOR_NEW_AND_DELETE), so with that
// module linked every C++ allocation is counted, which is how tests and benchmarks
// prove that a frame allocates nothing. Counting is lock-free and thread-safe.
// Malloc returns null only when the system is out of memory; Malloc(0) gives a
// unique block. Alignment 0 means the default (16 bytes); larger powers of two are
// honoured, anything else is misuse and caught by check().
#pragma once

#include "CoreTypes.h"

#include <cstring>
#include <new>

enum
{
    DEFAULT_ALIGNMENT = 0,
    MIN_ALIGNMENT = 8,
};

// A snapshot of the allocator's counters. Bytes are the usable sizes of the blocks,
// which can be a little more than what was asked for.
struct FMemoryAllocationStats
{
    // Malloc calls plus Realloc calls that (re)allocated a block.
    uint64 TotalAllocations = 0;
    uint64 TotalFrees = 0;
    int64 LiveAllocations = 0;
    int64 LiveBytes = 0;
};

struct FMemory
{
    static void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
    // Null Original acts as Malloc; a NewCount of 0 frees Original and returns null.
    static void* Realloc(void* Original, SIZE_T NewCount, uint32 Alignment = DEFAULT_ALIGNMENT);
    static void Free(void* Original);
    static void* MallocZeroed(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
    static SIZE_T GetAllocSize(void* Original);

    static FMemoryAllocationStats GetAllocationStats();
    // Total allocation calls so far: compare two readings to see whether code allocated.
    static uint64 GetAllocationCount();

    static void* Memcpy(void* Dest, const void* Src, SIZE_T Count)
    {
        return Count ? std::memcpy(Dest, Src, Count) : Dest;
    }
    static void* Memmove(void* Dest, const void* Src, SIZE_T Count)
    {
        return Count ? std::memmove(Dest, Src, Count) : Dest;
    }
    static void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
    static void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }
    static int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }

    template <typename T>
    static void Memzero(T& Value)
    {
        Memzero(&Value, sizeof(T));
    }
    template <typename T>
    static void Memset(T& Value, uint8 Char)
    {
        Memset(&Value, Char, sizeof(T));
    }
};

// The allocation entry points that the primary module defines next to its operator
// new and delete (REPLACEMENT_OPERATOR_NEW_AND_DELETE); Core itself never calls them.
void* FMemory_Malloc(SIZE_T Size, SIZE_T Alignment);
void* FMemory_Realloc(void* Original, SIZE_T Size, SIZE_T Alignment);
void FMemory_Free(void* Original);

#define REPLACEMENT_OPERATOR_NEW_AND_DELETE \
    void* operator new(std::size_t Size) \
    { \
        if (void* Ptr = FMemory::Malloc(Size ? Size : 1)) \
        { \
            return Ptr; \
        } \
        throw std::bad_alloc(); \
    } \
    void* operator new[](std::size_t Size) \
    { \
        if (void* Ptr = FMemory::Malloc(Size ? Size : 1)) \
        { \
            return Ptr; \
        } \
        throw std::bad_alloc(); \
    } \
    void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return FMemory::Malloc(Size ? Size : 1); } \
    void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept \
    { \
        return FMemory::Malloc(Size ? Size : 1); \
    } \
    void* operator new(std::size_t Size, std::align_val_t Alignment) \
    { \
        if (void* Ptr = FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment))) \
        { \
            return Ptr; \
        } \
        throw std::bad_alloc(); \
    } \
    void* operator new[](std::size_t Size, std::align_val_t Alignment) \
    { \
        if (void* Ptr = FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment))) \
        { \
            return Ptr; \
        } \
        throw std::bad_alloc(); \
    } \
    void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept \
    { \
        return FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment)); \
    } \
    void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept \
    { \
        return FMemory::Malloc(Size ? Size : 1, static_cast<uint32>(Alignment)); \
    } \
    void operator delete(void* Ptr) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr) noexcept { FMemory::Free(Ptr); } \
    void operator delete(void* Ptr, const std::nothrow_t&) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr, const std::nothrow_t&) noexcept { FMemory::Free(Ptr); } \
    void operator delete(void* Ptr, std::size_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr, std::size_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete(void* Ptr, std::align_val_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr, std::align_val_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete(void* Ptr, std::size_t, std::align_val_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr, std::size_t, std::align_val_t) noexcept { FMemory::Free(Ptr); } \
    void operator delete(void* Ptr, std::align_val_t, const std::nothrow_t&) noexcept { FMemory::Free(Ptr); } \
    void operator delete[](void* Ptr, std::align_val_t, const std::nothrow_t&) noexcept { FMemory::Free(Ptr); } \
    void* FMemory_Malloc(SIZE_T Size, SIZE_T Alignment) \
    { \
        return FMemory::Malloc(Size, static_cast<uint32>(Alignment)); \
    } \
    void* FMemory_Realloc(void* Original, SIZE_T Size, SIZE_T Alignment) \
    { \
        return FMemory::Realloc(Original, Size, static_cast<uint32>(Alignment)); \
    } \
    void FMemory_Free(void* Original) { FMemory::Free(Original); }
