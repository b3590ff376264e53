/*
 * Checks FMemory's allocation counters, alignment and thread safety, and that operator new and
 * TArray draw from the same counted allocator. The counters cover the whole process, so each test
 * that uses them takes a snapshot first and compares differences, not absolute values. Anything
 * that allocates between two snapshots, standard containers included, would show up in them.
 */
#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace
{
    bool IsAligned(const void* Ptr, uintptr_t Alignment)
    {
        return reinterpret_cast<uintptr_t>(Ptr) % Alignment == 0;
    }

    // An alignment of 64 is above what plain operator new usually guarantees, so creating one with
    // new goes through the aligned overload.
    struct alignas(64) FCacheLine
    {
        uint8 Bytes[64];
    };

    // Keeps the compiler from eliding a new/delete pair whose pointer does not escape.
    template <typename T>
    T* Escape(T* Ptr)
    {
        // The empty asm takes the pointer as an input and claims to touch memory, so the compiler
        // has to perform the allocation and cannot assume what happens to the block.
        asm volatile("" : : "g"(Ptr) : "memory");
        return Ptr;
    }
}

TEST(UnrealMemoryTest, CountersFollowMallocReallocAndFree)
{
    const FMemoryAllocationStats Before = FMemory::GetAllocationStats();
    void* Block = FMemory::Malloc(100);
    ASSERT_NE(Block, nullptr);
    FMemoryAllocationStats During = FMemory::GetAllocationStats();
    EXPECT_EQ(During.TotalAllocations, Before.TotalAllocations + 1);
    EXPECT_EQ(During.LiveAllocations, Before.LiveAllocations + 1);
    // The byte count is a lower bound because a block may be larger than the size asked for. Once
    // the block is freed, the total has to match exactly.
    EXPECT_GE(During.LiveBytes, Before.LiveBytes + 100);

    FMemory::Memset(Block, 0xAB, 100);
    Block = FMemory::Realloc(Block, 4000);
    ASSERT_NE(Block, nullptr);
    // Byte 99 is the last one of the old 100-byte block, so a copy that stops short is caught.
    EXPECT_EQ(static_cast<uint8*>(Block)[99], 0xAB) << "Realloc keeps the contents";
    During = FMemory::GetAllocationStats();
    EXPECT_EQ(During.LiveAllocations, Before.LiveAllocations + 1) << "Realloc moves a block, it adds none";
    EXPECT_GE(During.LiveBytes, Before.LiveBytes + 4000);

    EXPECT_EQ(FMemory::Realloc(Block, 0), nullptr) << "Realloc to 0 frees";
    const FMemoryAllocationStats After = FMemory::GetAllocationStats();
    EXPECT_EQ(After.LiveAllocations, Before.LiveAllocations);
    EXPECT_EQ(After.LiveBytes, Before.LiveBytes);
    // One free in total: the growing Realloc above does not count as one, while the Realloc to 0
    // does.
    EXPECT_EQ(After.TotalFrees, Before.TotalFrees + 1);
    FMemory::Free(nullptr);
    EXPECT_EQ(FMemory::GetAllocationStats().TotalFrees, After.TotalFrees) << "freeing null is a no-op";
}

TEST(UnrealMemoryTest, AlignmentIsHonouredAcrossRealloc)
{
    for (const uint32 Alignment : {8u, 16u, 64u, 256u, 4096u})
    {
        void* Block = FMemory::Malloc(24, Alignment);
        ASSERT_TRUE(IsAligned(Block, Alignment)) << Alignment;
        FMemory::Memset(Block, 0x5A, 24);
        // The alignment is passed again, and growing from 24 to 10000 bytes makes it likely that
        // the block moves.
        Block = FMemory::Realloc(Block, 10000, Alignment);
        EXPECT_TRUE(IsAligned(Block, Alignment)) << Alignment;
        EXPECT_EQ(static_cast<uint8*>(Block)[23], 0x5A) << Alignment;
        FMemory::Free(Block);
    }
    void* Zeroed = FMemory::MallocZeroed(64);
    EXPECT_EQ(FMemory::Memcmp(Zeroed, std::vector<uint8>(64, 0).data(), 64), 0);
    FMemory::Free(Zeroed);
}

TEST(UnrealMemoryTest, OperatorNewAndDeleteGoThroughFMemory)
{
    const FMemoryAllocationStats Before = FMemory::GetAllocationStats();
    int32* Single = Escape(new int32(5));
    int32* Array = Escape(new int32[16]);
    FCacheLine* Aligned = Escape(new FCacheLine());
    const FMemoryAllocationStats During = FMemory::GetAllocationStats();
    EXPECT_EQ(During.TotalAllocations, Before.TotalAllocations + 3) << "the primary module's operator new is in use";
    EXPECT_TRUE(IsAligned(Aligned, alignof(FCacheLine))) << "aligned new honours the type's alignment";
    delete Single;
    delete[] Array;
    delete Aligned;
    EXPECT_EQ(FMemory::GetAllocationStats().LiveAllocations, Before.LiveAllocations);

    const uint64 BeforeArray = FMemory::GetAllocationCount();
    TArray<int32> Numbers;
    Numbers.Reserve(8);
    EXPECT_EQ(FMemory::GetAllocationCount(), BeforeArray + 1) << "containers allocate through FMemory too";
    Numbers.Add(1);
    Numbers.Reset();
    Numbers.Add(2);
    EXPECT_EQ(FMemory::GetAllocationCount(), BeforeArray + 1) << "Reset keeps the storage";
}

TEST(UnrealMemoryTest, CountingIsThreadSafe)
{
    const int64 LiveBefore = FMemory::GetAllocationStats().LiveAllocations;
    {
        // The inner scope destroys the vector and its threads before the final count, since their
        // own storage comes from the counted operator new as well.
        std::vector<std::thread> Threads;
        for (int32 T = 0; T < 4; ++T)
        {
            Threads.emplace_back([]()
            {
                for (int32 i = 0; i < 5000; ++i)
                {
                    // Each thread makes 5000 balanced pairs of 16 to 215 bytes. An update lost
                    // between threads would leave the live count off its starting value.
                    FMemory::Free(FMemory::Malloc(static_cast<SIZE_T>(16 + i % 200)));
                }
            });
        }
        for (std::thread& Thread : Threads)
        {
            Thread.join();
        }
    }
    EXPECT_EQ(FMemory::GetAllocationStats().LiveAllocations, LiveBefore);
}
