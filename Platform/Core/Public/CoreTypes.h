// Fixed-width integer names, the character type and the TEXT() literal macro.
// TCHAR is wchar_t (UTF-32 on Linux), so every code point of the game's German
// texts (Ü, –, µ, ·, →) is one character.
#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

using TCHAR = wchar_t;
using ANSICHAR = char;
using WIDECHAR = wchar_t;
using UTF8CHAR = char8_t;

#define TEXT_PASTE(x) L##x
#define TEXT(x) TEXT_PASTE(x)

#ifndef INDEX_NONE
#define INDEX_NONE (-1)
#endif

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))

// Monolithic build: every module's export macro is empty.
#define CORE_API
#define COREUOBJECT_API
#define ENGINE_API
#define INPUTCORE_API
#define ENHANCEDINPUT_API
#define PIXELSTREAMING2_API
#define LAUNCH_API
#define RENDERER_API
#define APPLICATIONCORE_API
#ifndef VIMBELSIMULATOR_API
#define VIMBELSIMULATOR_API
#endif

#define UE_ARRAY_COUNT(a) (sizeof(a) / sizeof((a)[0]))

enum EForceInit
{
    ForceInit,
    ForceInitToZero
};

enum ENoInit
{
    NoInit
};
