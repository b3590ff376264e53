// Reads the game's script interface back from the reflection registry. Later classes
// add their rows to the tables below.
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "VimbelGameMode.h"
#include "VimbelHUD.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelPlayerController.h"
#include "VimbelRoom.h"
#include "VimbelSleeper.h"
#include "VimbelStreamSession.h"
#include "VimbelTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Classes and enums are both checked against this name through GetOutermost(), which yields
    // the package at the top of an object's outer chain.
    const TCHAR* const GamePackage = TEXT("/Script/VimbelSimulator");

    // Gives gtest a std::string it can print and join. Table names reach it as TCHAR pointers,
    // which convert to FString on the call.
    std::string Utf8(const FString& Str)
    {
        return Str.ToUtf8();
    }

    // One class the tests walk over. FunctionRows and PropertyRows refer to it by Name, so the
    // spelling must agree in all three tables.
    struct FClassRow
    {
        UClass* Class;
        // The reflected name, without the C++ prefix: AVimbelHUD is listed as "VimbelHUD" and
        // UVimbelStreamSessionSubsystem as "VimbelStreamSessionSubsystem".
        const TCHAR* Name;
        const TCHAR* SuperName;
    };

    // Decides two flags at once in the function test: Pure expects both FUNC_BlueprintPure and
    // FUNC_Const, Callable expects neither.
    enum class EKind
    {
        Pure,
        Callable
    };

    // Describes one reflected function. There is no column for parameters, because the test
    // demands that each listed function takes none.
    struct FFunctionRow
    {
        const TCHAR* Class;
        const TCHAR* Name;
        EKind Kind;
        // "none" for no result, else the type as TypeName() spells it.
        const TCHAR* Result;
    };

    // Names a combination of property flags instead of spelling it out in each row; FlagsOf()
    // turns it into the bits.
    enum class ESpec
    {
        None,
        VisibleComponent,
        EditAnywhere,
        EditDefaultsOnly,
        BlueprintReadOnly
    };

    // The C++ access section a property is declared in, which reflection records as flags;
    // FlagOf() maps it.
    enum class EAccess
    {
        Public,
        Protected,
        Private
    };

    // Describes one property. For a given class the order of its rows matters as well, since the
    // property test compares by position.
    struct FPropertyRow
    {
        const TCHAR* Class;
        const TCHAR* Name;
        // "float", "bool", "enum EMosquitoState", "object SphereComponent", "array MaterialInstanceDynamic".
        const TCHAR* Type;
        // None is a real expectation, not a wildcard: such a property must carry none of the bits
        // in SpecifierFlags.
        ESpec Spec;
        EAccess Access;
    };

    // Builds the table on each call, so StaticClass() runs inside a test and not during static
    // initialisation. A class added here without function or property rows is expected to reflect
    // none.
    std::vector<FClassRow> ClassRows()
    {
        return {
            {AVimbelGameMode::StaticClass(), TEXT("VimbelGameMode"), TEXT("GameModeBase")},
            {AVimbelHUD::StaticClass(), TEXT("VimbelHUD"), TEXT("HUD")},
            {AVimbelMosquitoPawn::StaticClass(), TEXT("VimbelMosquitoPawn"), TEXT("Pawn")},
            {AVimbelPlayerController::StaticClass(), TEXT("VimbelPlayerController"), TEXT("PlayerController")},
            {AVimbelRoom::StaticClass(), TEXT("VimbelRoom"), TEXT("Actor")},
            {AVimbelSleeper::StaticClass(), TEXT("VimbelSleeper"), TEXT("Actor")},
            {UVimbelStreamSessionSubsystem::StaticClass(), TEXT("VimbelStreamSessionSubsystem"),
             TEXT("GameInstanceSubsystem")},
        };
    }

    // Compared as a set per class, so the order of rows is free, but the list must be complete: a
    // reflected function without a row fails the count. Results are spelled as GetCPPType() gives
    // them, for example "FVector" or "int32".
    const FFunctionRow FunctionRows[] = {
        {TEXT("VimbelGameMode"), TEXT("IsMatchOver"), EKind::Pure, TEXT("bool")},
        {TEXT("VimbelGameMode"), TEXT("IsMatchPristine"), EKind::Pure, TEXT("bool")},
        {TEXT("VimbelGameMode"), TEXT("RequestRestart"), EKind::Callable, TEXT("none")},
        {TEXT("VimbelMosquitoPawn"), TEXT("CanLand"), EKind::Pure, TEXT("bool")},
        {TEXT("VimbelMosquitoPawn"), TEXT("DoAction"), EKind::Callable, TEXT("none")},
        {TEXT("VimbelMosquitoPawn"), TEXT("DoEscape"), EKind::Callable, TEXT("none")},
        {TEXT("VimbelMosquitoPawn"), TEXT("GetActionLabel"), EKind::Pure, TEXT("FText")},
        {TEXT("VimbelMosquitoPawn"), TEXT("GetAlert"), EKind::Pure, TEXT("float")},
        {TEXT("VimbelMosquitoPawn"), TEXT("GetBlood"), EKind::Pure, TEXT("float")},
        {TEXT("VimbelMosquitoPawn"), TEXT("GetDistanceToWindow"), EKind::Pure, TEXT("float")},
        {TEXT("VimbelMosquitoPawn"), TEXT("GetMosquitoState"), EKind::Pure, TEXT("EMosquitoState")},
        {TEXT("VimbelMosquitoPawn"), TEXT("IsFull"), EKind::Pure, TEXT("bool")},
        {TEXT("VimbelMosquitoPawn"), TEXT("IsMatchOver"), EKind::Pure, TEXT("bool")},
        {TEXT("VimbelRoom"), TEXT("GetWindowExitLocation"), EKind::Pure, TEXT("FVector")},
        {TEXT("VimbelSleeper"), TEXT("GetDefenseState"), EKind::Pure, TEXT("ESleeperDefense")},
        {TEXT("VimbelSleeper"), TEXT("GetDefenseTimer"), EKind::Pure, TEXT("float")},
        {TEXT("VimbelSleeper"), TEXT("GetForearmLandingPoint"), EKind::Pure, TEXT("FVector")},
        {TEXT("VimbelSleeper"), TEXT("GetHandLocation"), EKind::Pure, TEXT("FVector")},
        {TEXT("VimbelSleeper"), TEXT("GetSwatCount"), EKind::Pure, TEXT("int32")},
        {TEXT("VimbelSleeper"), TEXT("HasBody"), EKind::Pure, TEXT("bool")},
    };

    // Rows of one class must follow the order of declaration in its header. Moving, adding or
    // removing a reflected property there means the same change here. Types are spelled as
    // DescribeType() builds them, so an enum reads "enum EMosquitoState" here but plain
    // "EMosquitoState" in FunctionRows.
    const FPropertyRow PropertyRows[] = {
        {TEXT("VimbelHUD"), TEXT("SponsorLogo"), TEXT("object Texture2D"), ESpec::None, EAccess::Private},
        {TEXT("VimbelHUD"), TEXT("SponsorQr"), TEXT("object Texture2D"), ESpec::None, EAccess::Private},
        {TEXT("VimbelMosquitoPawn"), TEXT("Collision"), TEXT("object SphereComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("Mesh"), TEXT("object SkeletalMeshComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("SpringArm"), TEXT("object SpringArmComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("Camera"), TEXT("object CameraComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("FlyAnim"), TEXT("object AnimSequence"), ESpec::EditDefaultsOnly,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("SuckAnim"), TEXT("object AnimSequence"), ESpec::EditDefaultsOnly,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("State"), TEXT("enum EMosquitoState"), ESpec::BlueprintReadOnly,
         EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("Blood"), TEXT("float"), ESpec::BlueprintReadOnly, EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("Alert"), TEXT("float"), ESpec::BlueprintReadOnly, EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("bCanLand"), TEXT("bool"), ESpec::BlueprintReadOnly, EAccess::Protected},
        {TEXT("VimbelMosquitoPawn"), TEXT("bFull"), TEXT("bool"), ESpec::BlueprintReadOnly, EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("Context"), TEXT("object InputMappingContext"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Move"), TEXT("object InputAction"), ESpec::None, EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Vertical"), TEXT("object InputAction"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Look"), TEXT("object InputAction"), ESpec::None, EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_LookStick"), TEXT("object InputAction"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Action"), TEXT("object InputAction"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Escape"), TEXT("object InputAction"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelPlayerController"), TEXT("IA_Restart"), TEXT("object InputAction"), ESpec::None,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("ExposureBias"), TEXT("float"), ESpec::EditAnywhere, EAccess::Public},
        {TEXT("VimbelRoom"), TEXT("Root"), TEXT("object SceneComponent"), ESpec::VisibleComponent, EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("WindowExit"), TEXT("object SphereComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("Moon"), TEXT("object DirectionalLightComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("Sky"), TEXT("object SkyLightComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("Fill"), TEXT("object PointLightComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("WindowGlow"), TEXT("object PointLightComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("Fog"), TEXT("object ExponentialHeightFogComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("PostProcess"), TEXT("object PostProcessComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("SkyPlane"), TEXT("object StaticMeshComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelRoom"), TEXT("Mids"), TEXT("array MaterialInstanceDynamic"), ESpec::None, EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("Root"), TEXT("object SceneComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("LandingPoint"), TEXT("object SceneComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("Body"), TEXT("object PoseableMeshComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("BodyCollider"), TEXT("object StaticMeshComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("LampLight"), TEXT("object PointLightComponent"), ESpec::VisibleComponent,
         EAccess::Protected},
        {TEXT("VimbelSleeper"), TEXT("Mids"), TEXT("array MaterialInstanceDynamic"), ESpec::None, EAccess::Protected},
    };

    // The flags the specifiers decide; every other flag is the header tool's business.
    constexpr EPropertyFlags SpecifierFlags = CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance |
                                              CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_ExportObject |
                                              CPF_InstancedReference;

    // Gives the exact value expected once a property's flags are masked with SpecifierFlags. A new
    // ESpec whose flags lie outside that mask could never match, so the mask has to grow with it.
    EPropertyFlags FlagsOf(ESpec Spec)
    {
        switch (Spec)
        {
        case ESpec::VisibleComponent:
            // Edit together with EditConst means shown in the editor but read-only. The other two
            // bits mark a reference to a component that belongs to the owning object.
            return CPF_Edit | CPF_EditConst | CPF_ExportObject | CPF_InstancedReference;
        case ESpec::EditAnywhere:
            return CPF_Edit;
        case ESpec::EditDefaultsOnly:
            // Editable on the class defaults, while the second bit locks the value on placed
            // instances.
            return CPF_Edit | CPF_DisableEditOnInstance;
        case ESpec::BlueprintReadOnly:
            return CPF_BlueprintVisible | CPF_BlueprintReadOnly;
        case ESpec::None:
            break;
        }
        // Reached for ESpec::None, which asks for all masked bits to be clear.
        return CPF_None;
    }

    // Returns a single bit. The test compares it with the whole access mask, so a property that
    // carried two access bits would fail.
    EPropertyFlags FlagOf(EAccess Access)
    {
        switch (Access)
        {
        case EAccess::Public:
            return CPF_NativeAccessSpecifierPublic;
        case EAccess::Protected:
            return CPF_NativeAccessSpecifierProtected;
        case EAccess::Private:
            break;
        }
        return CPF_NativeAccessSpecifierPrivate;
    }

    // Builds the short spelling used in PropertyRows. Arrays, objects and enums need their own
    // branches because the table names the class or enum behind them, not the C++ type.
    FString DescribeType(const FProperty* Property)
    {
        if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
        {
            // Null when the elements are not object pointers. The text then becomes "array ?",
            // which matches no row and so fails the comparison instead of crashing.
            const FObjectProperty* Inner = CastField<FObjectProperty>(Array->Inner);
            return FString(TEXT("array ")) + (Inner ? Inner->PropertyClass->GetName() : FString(TEXT("?")));
        }
        if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
        {
            // Uses the name of the class pointed to, so a USphereComponent pointer reads "object
            // SphereComponent".
            return FString(TEXT("object ")) + Object->PropertyClass->GetName();
        }
        if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
        {
            return FString(TEXT("enum ")) + Enum->GetEnum()->GetName();
        }
        if (Property->IsA<FFloatProperty>())
        {
            return TEXT("float");
        }
        if (Property->IsA<FBoolProperty>())
        {
            return TEXT("bool");
        }
        // For kinds without a branch the C++ spelling stands, so a row for an int32 property would
        // have to say "int32".
        return Property->GetCPPType();
    }

    // Turns the class name of a function row into its UClass, or null when ClassRows() has no such
    // name. The result stays usable after the temporary table is gone, because it is a copied
    // pointer to the class object.
    UClass* FindRowClass(const TCHAR* Name)
    {
        for (const FClassRow& Row : ClassRows())
        {
            // Compares the characters. The same literal used in two tables need not have the same
            // address, so comparing pointers would be unreliable.
            if (FString(Row.Name).Equals(Name))
            {
                return Row.Class;
            }
        }
        return nullptr;
    }
} // namespace

// Ties each class to its package and direct base. Putting another class between a game class and
// its engine base changes GetSuperClass() and fails here.
TEST(ReflectionTest, ClassesLiveInTheGamePackageUnderTheirEngineBases)
{
    for (const FClassRow& Row : ClassRows())
    {
        // A fatal check, because the lines after it dereference the class; the base is guarded the
        // same way before its name is read.
        ASSERT_NE(Row.Class, nullptr);
        const std::string Name = Utf8(Row.Name);
        EXPECT_TRUE(Row.Class->GetName().Equals(Row.Name)) << Name;
        EXPECT_TRUE(Row.Class->GetOutermost()->GetName().Equals(GamePackage)) << Name << " is in the game's package";
        ASSERT_NE(Row.Class->GetSuperClass(), nullptr) << Name;
        EXPECT_TRUE(Row.Class->GetSuperClass()->GetName().Equals(Row.SuperName))
            << Name << " derives from " << Utf8(Row.SuperName);
        EXPECT_FALSE(Row.Class->HasAnyClassFlags(CLASS_Abstract)) << Name << " is not abstract";
        // The comparison works in both directions: a bit set on the class but not on the base
        // fails, and so does one the base has and the class lacks.
        const EClassFlags Inherited = CLASS_Config | CLASS_NotPlaceable | CLASS_Transient;
        EXPECT_EQ(Row.Class->ClassFlags & Inherited, Row.Class->GetSuperClass()->ClassFlags & Inherited)
            << Name << " carries its base's configuration, placeability and transience and adds none";
    }
}

// Looks each row up by name and checks flags and signature. It can't notice a function that has no
// row; the next test covers that by counting.
TEST(ReflectionTest, FunctionsAreNativePublicAndParameterless)
{
    for (const FFunctionRow& Row : FunctionRows)
    {
        const std::string Name = Utf8(Row.Class) + "::" + Utf8(Row.Name);
        UClass* Class = FindRowClass(Row.Class);
        // Fails when a row names a class that ClassRows() does not list, for example after a
        // renaming in only one table.
        ASSERT_NE(Class, nullptr) << Name;
        const UFunction* Function = Class->FindFunctionByName(FName(Row.Name));
        ASSERT_NE(Function, nullptr) << Name << " is reflected";
        EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable)) << Name;
        // Any single one of these bits is enough to fail. Private and Protected are listed besides
        // the demand for FUNC_Public above, so the access has to be unambiguous.
        EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_Event | FUNC_Net | FUNC_Static | FUNC_Private | FUNC_Protected))
            << Name << " is no event, remote call or static";
        // Both comparisons below are equalities, so they bind callables too: RequestRestart must
        // be neither pure nor const, while IsMatchOver must be both.
        const bool bPure = Row.Kind == EKind::Pure;
        EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), bPure) << Name;
        EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_Const), bPure) << Name << ": getters are const";

        const FProperty* Result = Function->GetReturnProperty();
        const bool bHasResult = !FString(Row.Result).Equals(TEXT("none"));
        // NumParms counts the return value as well. GetBlood therefore has 1 and DoAction 0, and a
        // getter with one real parameter would have 2.
        EXPECT_EQ(Function->NumParms, bHasResult ? 1 : 0) << Name << " takes no parameters";
        // Fatal, so past this point Result is non-null exactly when the row names a type, and the
        // comparison below never meets "none".
        ASSERT_EQ(Result != nullptr, bHasResult) << Name;
        if (Result)
        {
            EXPECT_TRUE(Result->GetCPPType().Equals(Row.Result))
                << Name << " returns " << Utf8(Row.Result) << ", not " << Utf8(Result->GetCPPType());
        }
    }
}

// Compares number and names for each class. Names within one class are distinct, so equal counts
// plus every wanted name found means the two sets are the same. VimbelHUD, VimbelPlayerController
// and VimbelStreamSessionSubsystem have no rows and must reflect no function of their own.
TEST(ReflectionTest, EveryClassReflectsExactlyItsListedFunctions)
{
    for (const FClassRow& Row : ClassRows())
    {
        TArray<FString> Want;
        for (const FFunctionRow& Function : FunctionRows)
        {
            if (FString(Function.Class).Equals(Row.Name))
            {
                Want.Add(Function.Name);
            }
        }
        TArray<FString> Got;
        // ExcludeSuper keeps the functions of the engine base out; with them the count could not
        // match the table.
        for (TFieldIterator<UFunction> It(Row.Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
        {
            Got.Add(It->GetName());
        }
        EXPECT_EQ(Got.Num(), Want.Num()) << Utf8(Row.Name) << " reflects no function beyond its table";
        for (const FString& Name : Want)
        {
            EXPECT_TRUE(Got.Contains(Name)) << Utf8(Row.Name) << "::" << Utf8(Name);
        }
    }
}

// Walks the reflected properties and the class's rows side by side, the n-th against the n-th.
// VimbelGameMode and VimbelStreamSessionSubsystem have no rows, so a first property on either one
// fails at once.
TEST(ReflectionTest, PropertiesComeInDeclarationOrderWithTheirFlags)
{
    for (const FClassRow& Row : ClassRows())
    {
        // Pointers into the static table, which outlives the test. Filtering keeps the rows in
        // table order, which is the order being checked.
        std::vector<const FPropertyRow*> Want;
        for (const FPropertyRow& Property : PropertyRows)
        {
            if (FString(Property.Class).Equals(Row.Name))
            {
                Want.push_back(&Property);
            }
        }
        size_t Index = 0;
        for (TFieldIterator<FProperty> It(Row.Class, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
        {
            const FProperty* Property = *It;
            const std::string Name = Utf8(Row.Name) + "::" + Utf8(Property->GetName());
            // Must come before Want[Index] is read, since a class with more properties than rows
            // would index past the end.
            ASSERT_LT(Index, Want.size()) << Name << " is not in the table";
            const FPropertyRow& Expected = *Want[Index];
            // Fatal because one shifted entry puts all later pairs out of step. Swapping Blood and
            // Alert in the header, for example, stops here with "Blood expected" and not with a
            // run of misleading flag errors.
            ASSERT_TRUE(Property->GetName().Equals(Expected.Name))
                << "declaration order: " << Utf8(Expected.Name) << " expected, got " << Name;
            EXPECT_TRUE(DescribeType(Property).Equals(Expected.Type))
                << Name << " is " << Utf8(Expected.Type) << ", not " << Utf8(DescribeType(Property));
            // Masking drops the bits the table says nothing about, so only the specifier bits have
            // to agree exactly.
            EXPECT_EQ(Property->PropertyFlags & SpecifierFlags, FlagsOf(Expected.Spec)) << Name;
            EXPECT_EQ(Property->PropertyFlags & CPF_NativeAccessSpecifiers, FlagOf(Expected.Access)) << Name;
            // These bits lie outside the mask above and no row can ask for them, so a property
            // that needs one also needs a change to this check.
            EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Net | CPF_Transient | CPF_Config | CPF_SaveGame))
                << Name << " is not replicated, transient, configured or saved";
        }
        // Index now holds the number of properties seen. This catches rows left over at the end,
        // which the loop never reaches: 10 properties against 11 rows gives 10 != 11.
        EXPECT_EQ(Index, Want.size()) << Utf8(Row.Name) << " reflects every property of its table";
    }
}

// Checks name, package, form and the listed entries of both enums. The number of entries is not
// compared, which leaves room for the closing _MAX entry that Unreal adds to an enum.
TEST(ReflectionTest, EnumsListTheirQualifiedNamesInOrder)
{
    struct FEnumRow
    {
        UEnum* Enum;
        const TCHAR* Name;
        std::vector<const TCHAR*> Values;
    };
    // Filled inside the test, so StaticEnum() is called when the test runs. The values are in
    // declaration order, and their position is also the number expected.
    const FEnumRow Rows[] = {
        {StaticEnum<EMosquitoState>(),
         TEXT("EMosquitoState"),
         {TEXT("EMosquitoState::Flying"), TEXT("EMosquitoState::Landed"), TEXT("EMosquitoState::Feeding"),
          TEXT("EMosquitoState::Escaping"), TEXT("EMosquitoState::Won"), TEXT("EMosquitoState::Lost")}},
        {StaticEnum<ESleeperDefense>(),
         TEXT("ESleeperDefense"),
         {TEXT("ESleeperDefense::Idle"), TEXT("ESleeperDefense::Warning"), TEXT("ESleeperDefense::Swat")}},
    };
    for (const FEnumRow& Row : Rows)
    {
        ASSERT_NE(Row.Enum, nullptr);
        const std::string Name = Utf8(Row.Name);
        EXPECT_TRUE(Row.Enum->GetName().Equals(Row.Name)) << Name;
        EXPECT_TRUE(Row.Enum->GetOutermost()->GetName().Equals(GamePackage)) << Name << " is in the game's package";
        // Matches the qualified spelling in the table: an enum class lists its entries as
        // "EMosquitoState::Flying".
        EXPECT_EQ(Row.Enum->GetCppForm(), UEnum::ECppForm::EnumClass) << Name;
        for (size_t Index = 0; Index < Row.Values.size(); ++Index)
        {
            const int32 I = int32(Index);
            EXPECT_TRUE(Row.Enum->GetNameByIndex(I).ToString().Equals(Row.Values[Index]))
                << Name << " entry " << Index << " is " << Utf8(Row.Values[Index]);
            // Position and value must agree, so the enum has to count up from 0 without gaps:
            // Flying is 0 and Lost is 5. An explicit value or an entry inserted in the middle
            // fails here.
            EXPECT_EQ(Row.Enum->GetValueByIndex(I), int64(Index)) << Utf8(Row.Values[Index]);
        }
        // Tries the lookup in the other direction, from name to index: "ESleeperDefense::Swat" is
        // the last of three, so it must give 2.
        EXPECT_EQ(Row.Enum->GetIndexByName(FName(Row.Values.back())), int32(Row.Values.size()) - 1) << Name;
    }
}
