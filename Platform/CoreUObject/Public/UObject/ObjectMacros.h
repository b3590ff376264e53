// The reflection macros and the flag sets of the object model.
// UCLASS, USTRUCT, UENUM, UPROPERTY, UFUNCTION and UMETA expand to nothing: the header
// tool reads them from the source and writes X.generated.h and <Module>.gen.cpp.
// GENERATED_BODY() pastes the file id that X.generated.h defines with the line it
// stands on, so it must sit inside the reflected type and X.generated.h must be the
// last include of the header. It declares StaticClass() (StaticStruct() for a
// USTRUCT), Super and ThisClass, befriends the generated registration code and
// leaves the access at private. GENERATED_UCLASS_BODY() also declares the
// constructor taking an FObjectInitializer and leaves the access at public.
// Flag values are the engine's.
#pragma once

#include "CoreTypes.h"

class UObject;
class UClass;
class UEnum;
class UScriptStruct;
class FObjectInitializer;

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UINTERFACE(...)
#define UPARAM(...)

#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_UCLASS_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// Explicitly specialised in each module's .gen.cpp for its reflected enums.
template <typename TEnum>
UEnum* StaticEnum();

template <typename TClass>
UClass* StaticClass()
{
    return TClass::StaticClass();
}

template <typename TStruct>
UScriptStruct* StaticStruct()
{
    return TStruct::StaticStruct();
}

#if __has_include("Misc/EnumClassFlags.h")
#include "Misc/EnumClassFlags.h"
#else
#define ENUM_CLASS_FLAGS(Enum)                                                                                         \
    inline constexpr Enum& operator|=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = (Enum)((__underlying_type(Enum))A | (__underlying_type(Enum))B);                                    \
    }                                                                                                                  \
    inline constexpr Enum& operator&=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = (Enum)((__underlying_type(Enum))A & (__underlying_type(Enum))B);                                    \
    }                                                                                                                  \
    inline constexpr Enum& operator^=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = (Enum)((__underlying_type(Enum))A ^ (__underlying_type(Enum))B);                                    \
    }                                                                                                                  \
    inline constexpr Enum operator|(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return (Enum)((__underlying_type(Enum))A | (__underlying_type(Enum))B);                                        \
    }                                                                                                                  \
    inline constexpr Enum operator&(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return (Enum)((__underlying_type(Enum))A & (__underlying_type(Enum))B);                                        \
    }                                                                                                                  \
    inline constexpr Enum operator^(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return (Enum)((__underlying_type(Enum))A ^ (__underlying_type(Enum))B);                                        \
    }                                                                                                                  \
    inline constexpr bool operator!(Enum E)                                                                            \
    {                                                                                                                  \
        return !(__underlying_type(Enum))E;                                                                            \
    }                                                                                                                  \
    inline constexpr Enum operator~(Enum E)                                                                            \
    {                                                                                                                  \
        return (Enum) ~(__underlying_type(Enum))E;                                                                     \
    }

template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
    return ((__underlying_type(Enum))Flags & (__underlying_type(Enum))Contains) != 0;
}

template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
    return ((__underlying_type(Enum))Flags & (__underlying_type(Enum))Contains) == (__underlying_type(Enum))Contains;
}
#endif

// Flags of an object instance.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0x00000000,
    RF_Public = 0x00000001,
    RF_Standalone = 0x00000002,
    RF_MarkAsNative = 0x00000004,
    RF_Transactional = 0x00000008,
    RF_ClassDefaultObject = 0x00000010,
    RF_ArchetypeObject = 0x00000020,
    RF_Transient = 0x00000040,
    RF_MarkAsRootSet = 0x00000080,
    RF_TagGarbageTemp = 0x00000100,
    RF_NeedInitialization = 0x00000200,
    RF_NeedLoad = 0x00000400,
    RF_KeepForCooker = 0x00000800,
    RF_NeedPostLoad = 0x00001000,
    RF_NeedPostLoadSubobjects = 0x00002000,
    RF_NewerVersionExists = 0x00004000,
    RF_BeginDestroyed = 0x00008000,
    RF_FinishDestroyed = 0x00010000,
    RF_BeingRegenerated = 0x00020000,
    RF_DefaultSubObject = 0x00040000,
    RF_WasLoaded = 0x00080000,
    RF_TextExportTransient = 0x00100000,
    RF_LoadCompleted = 0x00200000,
    RF_InheritableComponentTemplate = 0x00400000,
    RF_DuplicateTransient = 0x00800000,
    RF_StrongRefOnFrame = 0x01000000,
    RF_NonPIEDuplicateTransient = 0x02000000,
    RF_WillBeLoaded = 0x08000000,
    RF_HasExternalPackage = 0x10000000,
    RF_AllocatedInSharedPage = 0x80000000,
};
ENUM_CLASS_FLAGS(EObjectFlags)

#define RF_AllFlags ((EObjectFlags)0xffffffff)
// Flags a default subobject takes over from its owner.
#define RF_PropagateToSubObjects ((EObjectFlags)(RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient))

// Flags the object array keeps for each object; the garbage collector owns them.
enum class EInternalObjectFlags : int32
{
    None = 0,
    Native = 1 << 25,
    Garbage = 1 << 21,
    Unreachable = 1 << 28,
    RootSet = 1 << 30,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags)

// Flags of a class; CLASS_Inherit are passed from a class to its subclasses.
enum EClassFlags : uint32
{
    CLASS_None = 0x00000000u,
    CLASS_Abstract = 0x00000001u,
    CLASS_DefaultConfig = 0x00000002u,
    CLASS_Config = 0x00000004u,
    CLASS_Transient = 0x00000008u,
    CLASS_Optional = 0x00000010u,
    CLASS_MatchedSerializers = 0x00000020u,
    CLASS_ProjectUserConfig = 0x00000040u,
    CLASS_Native = 0x00000080u,
    CLASS_NotPlaceable = 0x00000200u,
    CLASS_PerObjectConfig = 0x00000400u,
    CLASS_ReplicationDataIsSetUp = 0x00000800u,
    CLASS_EditInlineNew = 0x00001000u,
    CLASS_CollapseCategories = 0x00002000u,
    CLASS_Interface = 0x00004000u,
    CLASS_Const = 0x00010000u,
    CLASS_NeedsDeferredDependencyLoading = 0x00020000u,
    CLASS_CompiledFromBlueprint = 0x00040000u,
    CLASS_MinimalAPI = 0x00080000u,
    CLASS_RequiredAPI = 0x00100000u,
    CLASS_DefaultToInstanced = 0x00200000u,
    CLASS_TokenStreamAssembled = 0x00400000u,
    CLASS_HasInstancedReference = 0x00800000u,
    CLASS_Hidden = 0x01000000u,
    CLASS_Deprecated = 0x02000000u,
    CLASS_HideDropDown = 0x04000000u,
    CLASS_GlobalUserConfig = 0x08000000u,
    CLASS_Intrinsic = 0x10000000u,
    CLASS_Constructed = 0x20000000u,
    CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
    CLASS_NewerVersionExists = 0x80000000u,
};
ENUM_CLASS_FLAGS(EClassFlags)

#define CLASS_Inherit                                                                                                  \
    ((EClassFlags)(CLASS_Transient | CLASS_Optional | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig |     \
                   CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference |   \
                   CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig |    \
                   CLASS_NeedsDeferredDependencyLoading))

// Flags of a reflected property.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 0x0000000000000001ull,
    CPF_ConstParm = 0x0000000000000002ull,
    CPF_BlueprintVisible = 0x0000000000000004ull,
    CPF_ExportObject = 0x0000000000000008ull,
    CPF_BlueprintReadOnly = 0x0000000000000010ull,
    CPF_Net = 0x0000000000000020ull,
    CPF_EditFixedSize = 0x0000000000000040ull,
    CPF_Parm = 0x0000000000000080ull,
    CPF_OutParm = 0x0000000000000100ull,
    CPF_ZeroConstructor = 0x0000000000000200ull,
    CPF_ReturnParm = 0x0000000000000400ull,
    CPF_DisableEditOnTemplate = 0x0000000000000800ull,
    CPF_NonNullable = 0x0000000000001000ull,
    CPF_Transient = 0x0000000000002000ull,
    CPF_Config = 0x0000000000004000ull,
    CPF_RequiredParm = 0x0000000000008000ull,
    CPF_DisableEditOnInstance = 0x0000000000010000ull,
    CPF_EditConst = 0x0000000000020000ull,
    CPF_GlobalConfig = 0x0000000000040000ull,
    CPF_InstancedReference = 0x0000000000080000ull,
    CPF_DuplicateTransient = 0x0000000000200000ull,
    CPF_SaveGame = 0x0000000001000000ull,
    CPF_NoClear = 0x0000000002000000ull,
    CPF_ReferenceParm = 0x0000000008000000ull,
    CPF_BlueprintAssignable = 0x0000000010000000ull,
    CPF_Deprecated = 0x0000000020000000ull,
    CPF_IsPlainOldData = 0x0000000040000000ull,
    CPF_RepSkip = 0x0000000080000000ull,
    CPF_RepNotify = 0x0000000100000000ull,
    CPF_Interp = 0x0000000200000000ull,
    CPF_NonTransactional = 0x0000000400000000ull,
    CPF_EditorOnly = 0x0000000800000000ull,
    CPF_NoDestructor = 0x0000001000000000ull,
    CPF_AutoWeak = 0x0000004000000000ull,
    CPF_ContainsInstancedReference = 0x0000008000000000ull,
    CPF_AssetRegistrySearchable = 0x0000010000000000ull,
    CPF_SimpleDisplay = 0x0000020000000000ull,
    CPF_AdvancedDisplay = 0x0000040000000000ull,
    CPF_Protected = 0x0000080000000000ull,
    CPF_BlueprintCallable = 0x0000100000000000ull,
    CPF_BlueprintAuthorityOnly = 0x0000200000000000ull,
    CPF_TextExportTransient = 0x0000400000000000ull,
    CPF_NonPIEDuplicateTransient = 0x0000800000000000ull,
    CPF_ExposeOnSpawn = 0x0001000000000000ull,
    CPF_PersistentInstance = 0x0002000000000000ull,
    CPF_UObjectWrapper = 0x0004000000000000ull,
    CPF_HasGetValueTypeHash = 0x0008000000000000ull,
    CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull,
    CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull,
    CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull,
    CPF_SkipSerialization = 0x0080000000000000ull,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

#define CPF_NativeAccessSpecifiers                                                                                     \
    ((EPropertyFlags)(CPF_NativeAccessSpecifierPublic | CPF_NativeAccessSpecifierProtected |                           \
                      CPF_NativeAccessSpecifierPrivate))

// Flags of a reflected function.
enum EFunctionFlags : uint32
{
    FUNC_None = 0x00000000,
    FUNC_Final = 0x00000001,
    FUNC_RequiredAPI = 0x00000002,
    FUNC_BlueprintAuthorityOnly = 0x00000004,
    FUNC_BlueprintCosmetic = 0x00000008,
    FUNC_Net = 0x00000040,
    FUNC_NetReliable = 0x00000080,
    FUNC_NetRequest = 0x00000100,
    FUNC_Exec = 0x00000200,
    FUNC_Native = 0x00000400,
    FUNC_Event = 0x00000800,
    FUNC_NetResponse = 0x00001000,
    FUNC_Static = 0x00002000,
    FUNC_NetMulticast = 0x00004000,
    FUNC_UbergraphFunction = 0x00008000,
    FUNC_MulticastDelegate = 0x00010000,
    FUNC_Public = 0x00020000,
    FUNC_Private = 0x00040000,
    FUNC_Protected = 0x00080000,
    FUNC_Delegate = 0x00100000,
    FUNC_NetServer = 0x00200000,
    FUNC_HasOutParms = 0x00400000,
    FUNC_HasDefaults = 0x00800000,
    FUNC_NetClient = 0x01000000,
    FUNC_DLLImport = 0x02000000,
    FUNC_BlueprintCallable = 0x04000000,
    FUNC_BlueprintEvent = 0x08000000,
    FUNC_BlueprintPure = 0x10000000,
    FUNC_EditorOnly = 0x20000000,
    FUNC_Const = 0x40000000,
    FUNC_NetValidate = 0x80000000,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

#define FUNC_AccessSpecifiers ((EFunctionFlags)(FUNC_Public | FUNC_Private | FUNC_Protected))

// Flags of a load request.
enum ELoadFlags : uint32
{
    LOAD_None = 0x00000000,
    LOAD_NoWarn = 0x00000010,
    LOAD_Quiet = 0x00002000,
    LOAD_FindIfFail = 0x00004000,
};

namespace EFieldIteratorFlags
{
    enum SuperClassFlags
    {
        ExcludeSuper = 0,
        IncludeSuper,
    };
}

enum class EIncludeSuperFlag
{
    ExcludeSuper,
    IncludeSuper,
};

// Separator between a top-level asset and its subobjects in a path name.
#define SUBOBJECT_DELIMITER TEXT(":")
#define SUBOBJECT_DELIMITER_CHAR TEXT(':')
