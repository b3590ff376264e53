// What the header tool reads from a header: reflected classes, structs and enums with
// their properties and functions, and the errors it found. Plain C++ with no engine
// types: the tool runs before any engine module is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HeaderTool
{
    // Bit values of the engine's flag sets the tool writes.
    namespace Flags
    {
        // Property flags need a 64-bit word: CPF_AdvancedDisplay and the values after it lie above
        // bit 31, so these constants must not be narrowed to uint32_t.
        constexpr uint64_t CPF_Edit = 0x1ull;
        constexpr uint64_t CPF_BlueprintVisible = 0x4ull;
        constexpr uint64_t CPF_ExportObject = 0x8ull;
        constexpr uint64_t CPF_BlueprintReadOnly = 0x10ull;
        constexpr uint64_t CPF_Parm = 0x80ull;
        constexpr uint64_t CPF_OutParm = 0x100ull;
        constexpr uint64_t CPF_ReturnParm = 0x400ull;
        constexpr uint64_t CPF_DisableEditOnTemplate = 0x800ull;
        constexpr uint64_t CPF_Transient = 0x2000ull;
        constexpr uint64_t CPF_Config = 0x4000ull;
        constexpr uint64_t CPF_DisableEditOnInstance = 0x10000ull;
        constexpr uint64_t CPF_EditConst = 0x20000ull;
        constexpr uint64_t CPF_GlobalConfig = 0x40000ull;
        constexpr uint64_t CPF_InstancedReference = 0x80000ull;
        constexpr uint64_t CPF_SaveGame = 0x1000000ull;
        constexpr uint64_t CPF_AdvancedDisplay = 0x40000000000ull;
        constexpr uint64_t CPF_PersistentInstance = 0x2000000000000ull;
        constexpr uint64_t CPF_UObjectWrapper = 0x4000000000000ull;
        // The parser sets one of these three bits on every property it keeps, taken from the
        // access section the member was declared in.
        constexpr uint64_t CPF_NativeAccessSpecifierPublic = 0x10000000000000ull;
        constexpr uint64_t CPF_NativeAccessSpecifierProtected = 0x20000000000000ull;
        constexpr uint64_t CPF_NativeAccessSpecifierPrivate = 0x40000000000000ull;

        // Function flags are a separate 32-bit set. The same number means something else in the
        // other sets (0x400 is FUNC_Native here but CLASS_PerObjectConfig below), so bits from two
        // sets must not be mixed.
        constexpr uint32_t FUNC_Final = 0x1u;
        constexpr uint32_t FUNC_Exec = 0x200u;
        constexpr uint32_t FUNC_Native = 0x400u;
        constexpr uint32_t FUNC_Static = 0x2000u;
        constexpr uint32_t FUNC_Public = 0x20000u;
        constexpr uint32_t FUNC_Private = 0x40000u;
        constexpr uint32_t FUNC_Protected = 0x80000u;
        constexpr uint32_t FUNC_BlueprintCallable = 0x4000000u;
        constexpr uint32_t FUNC_BlueprintPure = 0x10000000u;
        constexpr uint32_t FUNC_Const = 0x40000000u;

        constexpr uint32_t CLASS_Abstract = 0x1u;
        constexpr uint32_t CLASS_DefaultConfig = 0x2u;
        constexpr uint32_t CLASS_Config = 0x4u;
        constexpr uint32_t CLASS_Transient = 0x8u;
        constexpr uint32_t CLASS_NotPlaceable = 0x200u;
        constexpr uint32_t CLASS_PerObjectConfig = 0x400u;
        constexpr uint32_t CLASS_EditInlineNew = 0x1000u;
        constexpr uint32_t CLASS_CollapseCategories = 0x2000u;
        constexpr uint32_t CLASS_Const = 0x10000u;
        constexpr uint32_t CLASS_MinimalAPI = 0x80000u;
        constexpr uint32_t CLASS_RequiredAPI = 0x100000u;
        constexpr uint32_t CLASS_DefaultToInstanced = 0x200000u;
        constexpr uint32_t CLASS_Hidden = 0x1000000u;
        constexpr uint32_t CLASS_Deprecated = 0x2000000u;
        constexpr uint32_t CLASS_HideDropDown = 0x4000000u;
        constexpr uint32_t CLASS_GlobalUserConfig = 0x8000000u;
        constexpr uint32_t CLASS_ConfigDoNotCheckDefaults = 0x40000000u;
    } // namespace Flags

    // The access section in force at a member; the parser turns it into a
    // CPF_NativeAccessSpecifier bit or a FUNC_ access bit.
    enum class EAccess
    {
        Public,
        Protected,
        Private,
    };

    // The runtime's EPropertyGenKind, by name.
    enum class EPropertyKind
    {
        Bool,
        // Covers both a plain uint8, which leaves RefName empty, and TEnumAsByte<EFoo>, which puts
        // "EFoo" there.
        Byte,
        Int,
        Int64,
        Float,
        Double,
        Str,
        Name,
        Text,
        Enum,
        Struct,
        Object,
        // Comes from UClass* and TObjectPtr<UClass>, with "Object" as the meta class, and from
        // TSubclassOf<UFoo>, with "Foo".
        Class,
        WeakObject,
        Array,
    };

    // One C++ type as the reflection sees it. Kind decides which other fields have a meaning:
    // RefName for kinds that refer to a named type, Inner for Array.
    struct FPropertyType
    {
        EPropertyKind Kind = EPropertyKind::Int;
        // Prefix-less class or struct name, enum name, or meta class name.
        std::string RefName;
        // Set for TObjectPtr and TSubclassOf, not for raw pointers or TWeakObjectPtr;
        // ParseProperty turns it into CPF_UObjectWrapper.
        bool bObjectWrapper = false;
        // The type as written, without keywords such as const, class or struct.
        std::string CppText;
        // The element type of an Array, null for other kinds. It is held by pointer because a
        // struct cannot contain itself, and copies of a type share the same element.
        std::shared_ptr<FPropertyType> Inner;
    };

    struct FPropertyDecl
    {
        std::string Name;
        FPropertyType Type;
        uint64_t Flags = 0;
        int Line = 0;
    };

    struct FFunctionDecl
    {
        std::string Name;
        // Return holds a real type only when this is true; for a void function it keeps its
        // defaults, which read as Int.
        bool bHasReturn = false;
        FPropertyType Return;
        bool bStatic = false;
        uint32_t Flags = 0;
        // Where the UFUNCTION macro stands, whereas a property records the place of its name.
        int Line = 0;
    };

    struct FClassDecl
    {
        bool bIsStruct = false;
        std::string CppName;
        std::string SuperCppName;
        uint32_t ClassFlags = 0;
        // Bits that a specifier such as Placeable takes away again. They are kept apart from
        // ClassFlags because they act on flags from the super class, which the parser does not
        // look up.
        uint32_t ClearedInheritedFlags = 0;
        std::string ConfigName;
        std::string WithinName;
        int Line = 0;
        // Place of the GENERATED_BODY macro. Lines count from 1, so 0 means that none was found.
        int BodyLine = 0;
        // True for GENERATED_UCLASS_BODY only, not for GENERATED_USTRUCT_BODY.
        bool bLegacyBody = false;
        bool bHasInitializerConstructor = false;
        std::vector<FPropertyDecl> Properties;
        std::vector<FFunctionDecl> Functions;
    };

    enum class EEnumForm
    {
        Regular,
        // ParseEnum reports a namespaced UENUM as an error and does not produce this form.
        Namespaced,
        EnumClass,
    };

    struct FEnumDecl
    {
        std::string Name;
        // Empty when the enum names no underlying type.
        std::string UnderlyingType;
        EEnumForm Form = EEnumForm::EnumClass;
        // Names in declaration order; initialisers and UMETA are dropped.
        std::vector<std::string> Entries;
        int Line = 0;
    };

    struct FHeaderFile
    {
        std::string Path;
        std::string BaseName;
        std::vector<FClassDecl> Classes;
        std::vector<FEnumDecl> Enums;
    };

    struct FDiagnostics
    {
        std::vector<std::string> Errors;
        // Error("Foo.h", 12, "x") stores "Foo.h:12: error: x". Nothing is thrown, so the caller
        // has to stop or carry on by itself.
        void Error(const std::string& File, int Line, const std::string& Message)
        {
            Errors.push_back(File + ":" + std::to_string(Line) + ": error: " + Message);
        }
    };

    // Reads one header; errors go to Diagnostics.
    bool ParseHeader(const std::string& Path, const std::string& Source, FHeaderFile& Out, FDiagnostics& Diagnostics);

    // "<Base>.generated.h" for one header.
    std::string GenerateHeader(const FHeaderFile& Header, const std::string& ModuleName,
                               const std::string& PackageName);
    // "<Module>.gen.cpp" for all of a module's headers.
    std::string GenerateModuleCpp(const std::vector<FHeaderFile>& Headers, const std::string& ModuleName,
                                  const std::string& PackageName);
} // namespace HeaderTool
