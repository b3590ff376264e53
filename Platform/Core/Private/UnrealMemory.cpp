/*
 * Allocates through the C heap and keeps running counts of blocks and bytes in relaxed atomics.
 * Alignments up to 16 use malloc and realloc, stricter ones posix_memalign, and both kinds are
 * released with free. Byte counts use the usable size the heap reports, which can exceed the size
 * asked for, so additions and subtractions must both use it to balance.
 */
#include "HAL/UnrealMemory.h"

#include "Misc/AssertionMacros.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace
{
    // Constant-initialised, so operator new may run before any static constructor.
    constinit std::atomic<uint64> GTotalAllocations{0};
    constinit std::atomic<uint64> GTotalFrees{0};
    constinit std::atomic<int64> GLiveAllocations{0};
    constinit std::atomic<int64> GLiveBytes{0};

    // malloc already aligns to this on 64-bit Linux.
    constexpr uint32 NaturalAlignment = 16;

    void* AllocateBlock(SIZE_T Count, uint32 Alignment)
    {
        if (Alignment <= NaturalAlignment)
        {
            return std::malloc(Count);
        }
        void* Ptr = nullptr;
        // Null stands for failure here too, as with malloc. Powers of two above 16 meet
        // posix_memalign's demand for a multiple of the pointer size.
        return posix_memalign(&Ptr, Alignment, Count) == 0 ? Ptr : nullptr;
    }

    void NoteAllocated(void* Ptr)
    {
        GTotalAllocations.fetch_add(1, std::memory_order_relaxed);
        GLiveAllocations.fetch_add(1, std::memory_order_relaxed);
        GLiveBytes.fetch_add(static_cast<int64>(malloc_usable_size(Ptr)), std::memory_order_relaxed);
    }

    void CheckAlignment(uint32 Alignment)
    {
        // Powers of two and 0 pass: 32 & 31 is 0, while 24 & 23 is 16 and fails.
        check((Alignment & (Alignment - 1)) == 0);
    }
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
    CheckAlignment(Alignment);
    // A request for 0 bytes takes 1, so a null result means failure alone.
    void* Ptr = AllocateBlock(Count ? Count : 1, Alignment);
    if (Ptr)
    {
        NoteAllocated(Ptr);
    }
    return Ptr;
}

void* FMemory::Realloc(void* Original, SIZE_T NewCount, uint32 Alignment)
{
    if (!Original)
    {
        return Malloc(NewCount, Alignment);
    }
    // Shrinking to nothing frees the block, so null is the normal result here.
    if (NewCount == 0)
    {
        Free(Original);
        return nullptr;
    }
    CheckAlignment(Alignment);
    // Read before the block is resized or freed, when Original can no longer be queried.
    const int64 OldBytes = static_cast<int64>(malloc_usable_size(Original));
    void* Result = nullptr;
    if (Alignment <= NaturalAlignment)
    {
        Result = std::realloc(Original, NewCount);
        if (!Result)
        {
            // The original block is still valid and still the caller's, and the counters are
            // unchanged.
            return nullptr;
        }
    }
    else
    {
        // realloc cannot keep a stricter alignment: move the contents by hand.
        Result = AllocateBlock(NewCount, Alignment);
        if (!Result)
        {
            return nullptr;
        }
        // Copies the smaller of the two sizes: growing from 48 usable bytes to 100 copies 48,
        // shrinking to 20 copies 20.
        std::memcpy(Result, Original,
            static_cast<SIZE_T>(OldBytes) < NewCount ? static_cast<SIZE_T>(OldBytes) : NewCount);
        std::free(Original);
    }
    // A resize counts as an allocation but not as a free or a new live block, so total allocations
    // minus total frees can exceed the live count.
    GTotalAllocations.fetch_add(1, std::memory_order_relaxed);
    GLiveBytes.fetch_add(static_cast<int64>(malloc_usable_size(Result)) - OldBytes, std::memory_order_relaxed);
    return Result;
}

void FMemory::Free(void* Original)
{
    if (!Original)
    {
        return;
    }
    GTotalFrees.fetch_add(1, std::memory_order_relaxed);
    GLiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    // The size must be read before the block is freed.
    GLiveBytes.fetch_sub(static_cast<int64>(malloc_usable_size(Original)), std::memory_order_relaxed);
    std::free(Original);
}

void* FMemory::MallocZeroed(SIZE_T Count, uint32 Alignment)
{
    void* Ptr = Malloc(Count, Alignment);
    if (Ptr)
    {
        Memzero(Ptr, Count);
    }
    return Ptr;
}

SIZE_T FMemory::GetAllocSize(void* Original)
{
    return Original ? malloc_usable_size(Original) : 0;
}

FMemoryAllocationStats FMemory::GetAllocationStats()
{
    FMemoryAllocationStats Stats;
    // The four loads are separate, so while other threads allocate the figures may not match one
    // another exactly.
    Stats.TotalAllocations = GTotalAllocations.load(std::memory_order_relaxed);
    Stats.TotalFrees = GTotalFrees.load(std::memory_order_relaxed);
    Stats.LiveAllocations = GLiveAllocations.load(std::memory_order_relaxed);
    Stats.LiveBytes = GLiveBytes.load(std::memory_order_relaxed);
    return Stats;
}

uint64 FMemory::GetAllocationCount()
{
    return GTotalAllocations.load(std::memory_order_relaxed);
}
