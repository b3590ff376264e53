/*
 * Compares the reflection data of the test types with expectations written out by hand: property
 * order, kinds and flags, function flags, enum entries, class flags, object paths and struct
 * layout. The tests start from StaticClass, StaticStruct or StaticEnum, then walk the members with
 * field iterators or look them up by name. Just one of them creates an object, to read values
 * through its properties; the others work on the type objects alone. The tables mirror the
 * declarations in the header, so a reflected member added to UTestOwner also needs its place here.
 */
#include "ReflectionTestTypes.h"

#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
    struct FExpectedProperty
    {
        const TCHAR* Name;
        FFieldClass* Kind;
        // Compared for equality, so a row has to list the complete flag set; an extra flag fails
        // just as a missing one does.
        uint64 Flags;
    };

    constexpr uint64 Public = CPF_NativeAccessSpecifierPublic;

    // Keeps the iterator's order, so callers can check the declaration order as well as the names.
    // Super decides whether inherited functions follow the class's own.
    TArray<FString> FunctionNames(const UClass* Class, EFieldIteratorFlags::SuperClassFlags Super)
    {
        TArray<FString> Names;
        for (TFieldIterator<UFunction> It(Class, Super); It; ++It)
        {
            Names.Add(It->GetName());
        }
        return Names;
    }
} // namespace

TEST(Reflection, PropertiesKeepDeclarationOrderKindAndSpecifierFlags)
{
    // Rows stand in the declaration order of UTestOwner, because the loop below pairs them with
    // properties by position. Part carries the export and instanced flags since UTestPart is
    // DefaultToInstanced, while Asset, a plain UObject reference, does not. VisibleAnywhere shows
    // up as CPF_Edit with CPF_EditConst, and EditDefaultsOnly as CPF_Edit with
    // CPF_DisableEditOnInstance.
    const FExpectedProperty Expected[] = {
        {TEXT("Exposure"), FFloatProperty::StaticClass(), CPF_Edit | Public},
        {TEXT("Part"), FObjectProperty::StaticClass(),
         CPF_Edit | CPF_EditConst | CPF_ExportObject | CPF_InstancedReference | CPF_UObjectWrapper | Public},
        {TEXT("Asset"), FObjectProperty::StaticClass(),
         CPF_Edit | CPF_DisableEditOnInstance | CPF_UObjectWrapper | Public},
        {TEXT("Mood"), FEnumProperty::StaticClass(), CPF_BlueprintVisible | CPF_BlueprintReadOnly | Public},
        {TEXT("bHappy"), FBoolProperty::StaticClass(), CPF_BlueprintVisible | CPF_BlueprintReadOnly | Public},
        {TEXT("Held"), FArrayProperty::StaticClass(), Public},
        {TEXT("RawHeld"), FObjectProperty::StaticClass(), Public},
        {TEXT("PartClass"), FClassProperty::StaticClass(), CPF_UObjectWrapper | Public},
        {TEXT("Watched"), FWeakObjectProperty::StaticClass(), Public},
        {TEXT("Spot"), FStructProperty::StaticClass(), CPF_Edit | Public},
        {TEXT("Pair"), FStructProperty::StaticClass(), Public},
        {TEXT("Title"), FStrProperty::StaticClass(), Public},
        {TEXT("Tag"), FNameProperty::StaticClass(), Public},
        {TEXT("ProtectedPart"), FObjectProperty::StaticClass(),
         CPF_Edit | CPF_EditConst | CPF_ExportObject | CPF_InstancedReference | CPF_UObjectWrapper |
             CPF_NativeAccessSpecifierProtected},
        {TEXT("Secret"), FIntProperty::StaticClass(), CPF_NativeAccessSpecifierPrivate},
        {TEXT("Precise"), FDoubleProperty::StaticClass(),
         CPF_Edit | CPF_DisableEditOnTemplate | CPF_NativeAccessSpecifierPrivate},
    };
    // Declared outside the loop because the final count is checked after it.
    int32 Index = 0;
    for (TFieldIterator<FProperty> It(UTestOwner::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
    {
        // Has to be a fatal assertion: with one property too many, the next statement would read
        // past the end of Expected.
        ASSERT_LT(Index, (int32)UE_ARRAY_COUNT(Expected))
            << "an unreflected member became a property: " << It->GetName().ToUtf8();
        const FExpectedProperty& E = Expected[Index];
        EXPECT_EQ(It->GetName(), FString(E.Name)) << "property " << Index << " out of declaration order";
        EXPECT_TRUE(It->GetClass() == E.Kind) << FString(E.Name).ToUtf8() << " has the wrong property kind";
        EXPECT_EQ((uint64)It->PropertyFlags, E.Flags) << FString(E.Name).ToUtf8() << " has the wrong flags";
    }
    // The loop simply stops early when properties are missing, so only this count reveals it. All
    // 16 rows must have been visited.
    EXPECT_EQ(Index, (int32)UE_ARRAY_COUNT(Expected)) << "a reflected member is missing";
}

TEST(Reflection, PropertiesResolveTheirClassesStructsAndEnums)
{
    const UClass* Owner = UTestOwner::StaticClass();
    EXPECT_EQ(FindFProperty<FObjectProperty>(Owner, TEXT("Part"))->PropertyClass, UTestPart::StaticClass());
    EXPECT_EQ(FindFProperty<FObjectProperty>(Owner, TEXT("RawHeld"))->PropertyClass, UObject::StaticClass());
    EXPECT_EQ(FindFProperty<FClassProperty>(Owner, TEXT("PartClass"))->MetaClass, UTestPart::StaticClass());
    EXPECT_EQ(FindFProperty<FEnumProperty>(Owner, TEXT("Mood"))->GetEnum(), StaticEnum<ETestMood>());
    EXPECT_EQ(FindFProperty<FStructProperty>(Owner, TEXT("Pair"))->Struct, FTestPair::StaticStruct());
    // Reflected names drop the C++ prefix, so FVector is registered as Vector.
    EXPECT_EQ(FindFProperty<FStructProperty>(Owner, TEXT("Spot"))->Struct->GetName(), FString(TEXT("Vector")));
    const FArrayProperty* Held = FindFProperty<FArrayProperty>(Owner, TEXT("Held"));
    // An array property describes its element type in Inner, here the object reference. CastField
    // gives null for another kind, so this checks both the array and its element.
    ASSERT_TRUE(Held && CastField<FObjectProperty>(Held->Inner));
    // The template argument filters by kind: the name exists, but as a float property, so the
    // lookup yields null.
    EXPECT_EQ(FindFProperty<FIntProperty>(Owner, TEXT("Exposure")), nullptr) << "a float is not found as an int";
    EXPECT_NE(FindFProperty<FFloatProperty>(Owner, TEXT("BaseValue")), nullptr) << "lookups include the super class";
    EXPECT_EQ(FindFProperty<FProperty>(Owner, TEXT("Unreflected")), nullptr);
}

TEST(Reflection, ContainerPtrToValuePtrReachesProtectedAndPrivateMembers)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    const UClass* Class = UTestOwner::StaticClass();
    // The property adds its own offset to the object's address and returns a typed pointer. C++
    // access checks play no part in that, which is why the same route reaches Secret and Precise
    // below. The type given to the template must match the member, since nothing converts the
    // value.
    EXPECT_FLOAT_EQ(*FindFProperty<FFloatProperty>(Class, TEXT("Exposure"))->ContainerPtrToValuePtr<float>(Owner),
                    8.3f);
    EXPECT_EQ(*FindFProperty<FIntProperty>(Class, TEXT("Secret"))->ContainerPtrToValuePtr<int32>(Owner), 7);
    EXPECT_DOUBLE_EQ(FindFProperty<FDoubleProperty>(Class, TEXT("Precise"))->GetPropertyValue_InContainer(Owner), 0.25);
    const FObjectProperty* Protected = FindFProperty<FObjectProperty>(Class, TEXT("ProtectedPart"));
    UObject* Part = Protected->GetObjectPropertyValue_InContainer(Owner);
    ASSERT_NE(Part, nullptr);
    // The constructor named each subobject after its member, so this name shows that the pointer
    // came from the ProtectedPart slot and not from Part.
    EXPECT_EQ(Part->GetName(), FString(TEXT("ProtectedPart")));
}

TEST(Reflection, FieldIteratorWithSuperVisitsOwnMembersFirst)
{
    TArray<FString> Names;
    for (TFieldIterator<FProperty> It(UTestOwner::StaticClass()); It; ++It)
    {
        Names.Add(It->GetName());
    }
    // Guards the access to the first and last element below.
    ASSERT_GE(Names.Num(), 2);
    EXPECT_EQ(Names[0], FString(TEXT("Exposure")));
    // BaseValue is the single property of UTestBase, so finding it last also shows that UObject
    // contributes none after it.
    EXPECT_EQ(Names.Last(), FString(TEXT("BaseValue")));
    // Poke stands between the getters, as in the header: the order follows the declarations, not
    // the specifiers.
    EXPECT_EQ(FunctionNames(UTestOwner::StaticClass(), EFieldIteratorFlags::ExcludeSuper),
              (TArray<FString>{TEXT("GetSpot"), TEXT("GetMood"), TEXT("GetLabel"), TEXT("Poke"), TEXT("GetPart")}));
    EXPECT_EQ(FunctionNames(UTestOwner::StaticClass(), EFieldIteratorFlags::IncludeSuper).Last(),
              FString(TEXT("GetBaseCount")));
}

TEST(Reflection, FunctionsCarryKindAccessConstAndReturnFlags)
{
    // FUNC_Final is expected because the getter is not virtual, and FUNC_Const comes from the
    // const in its C++ signature. A pure function is also callable, so both Blueprint flags are
    // set.
    const uint32 Pure =
        FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const;
    const UFunction* GetSpot = UTestOwner::StaticClass()->FindFunctionByName(TEXT("GetSpot"));
    ASSERT_NE(GetSpot, nullptr);
    EXPECT_EQ((uint32)GetSpot->FunctionFlags, Pure) << "a BlueprintPure const getter";
    // Pins the numeric values of the flag constants, which the symbolic check above cannot do. The
    // sum is 0x1 + 0x400 + 0x20000 + 0x04000000 + 0x10000000 + 0x40000000 = 0x54020401.
    EXPECT_EQ((uint32)GetSpot->FunctionFlags, 0x54020401u) << "the engine's value for a pure const getter";
    const FProperty* Return = GetSpot->GetReturnProperty();
    ASSERT_NE(Return, nullptr);
    // A return value is modelled as an output parameter with an extra flag, so it carries all
    // three.
    EXPECT_TRUE(Return->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
    EXPECT_TRUE(Return->IsA<FStructProperty>());
    // The return value counts as a parameter: GetSpot takes no arguments and still has 1, while
    // the void Poke below has 0.
    EXPECT_EQ(GetSpot->NumParms, 1);

    const UFunction* Poke = UTestOwner::StaticClass()->FindFunctionByName(TEXT("Poke"));
    ASSERT_NE(Poke, nullptr);
    EXPECT_EQ((uint32)Poke->FunctionFlags, (uint32)(FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
    EXPECT_EQ(Poke->GetReturnProperty(), nullptr);
    EXPECT_EQ(Poke->NumParms, 0);

    // The function belongs to UTestBase, so it is found only when the search may climb to the
    // super class, which is the default used in the next check.
    EXPECT_EQ(UTestOwner::StaticClass()->FindFunctionByName(TEXT("GetBaseCount"), EIncludeSuperFlag::ExcludeSuper),
              nullptr);
    EXPECT_NE(UTestOwner::StaticClass()->FindFunctionByName(TEXT("GetBaseCount")), nullptr);
    // A dot separates package and class, and a colon separates the class from the function inside
    // it.
    EXPECT_EQ(GetSpot->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.TestOwner:GetSpot")));
}

TEST(Reflection, EnumHasQualifiedNamesValuesAndTheImplicitMax)
{
    UEnum* Enum = StaticEnum<ETestMood>();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.ETestMood")));
    EXPECT_EQ(FindObject<UEnum>(nullptr, TEXT("/Script/CoreUObjectTests.ETestMood")), Enum);
    ASSERT_EQ(Enum->NumEnums(), 4) << "three enumerators and the _MAX the source does not declare";
    // The implicit last entry has the highest declared value plus one: Panic is 4, so the maximum
    // is 5, although the entry's index is 3. Indices and values differ from Panic onward, which
    // lets the loop notice if one is used for the other.
    const struct
    {
        const TCHAR* Name;
        const TCHAR* Short;
        int64 Value;
    } Entries[] = {
        {TEXT("ETestMood::Calm"), TEXT("Calm"), 0},
        {TEXT("ETestMood::Alert"), TEXT("Alert"), 1},
        {TEXT("ETestMood::Panic"), TEXT("Panic"), 4},
        {TEXT("ETestMood::ETestMood_MAX"), TEXT("ETestMood_MAX"), 5},
    };
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_EQ(Enum->GetNameByIndex(Index), FName(Entries[Index].Name));
        EXPECT_EQ(Enum->GetNameStringByIndex(Index), FString(Entries[Index].Short));
        EXPECT_EQ(Enum->GetValueByIndex(Index), Entries[Index].Value);
        EXPECT_EQ(Enum->GetIndexByName(FName(Entries[Index].Name)), Index);
        EXPECT_EQ(Enum->GetIndexByName(FName(Entries[Index].Short)), Index) << "the unqualified name works too";
        EXPECT_EQ(Enum->GetNameByValue(Entries[Index].Value), FName(Entries[Index].Name));
    }
    EXPECT_EQ(Enum->GetIndexByName(TEXT("Sleepy")), INDEX_NONE);
    // 3 lies in the gap between Alert (1) and Panic (4), so no entry has it and the result is the
    // empty name. Index 7 in the next check is beyond the four entries and gives the same.
    EXPECT_EQ(Enum->GetNameByValue(3), FName());
    EXPECT_EQ(Enum->GetNameByIndex(7), FName());
    EXPECT_EQ(UEnum::GetValueAsString(ETestMood::Panic), FString(TEXT("ETestMood::Panic")));
}

TEST(Reflection, ClassNamesPathsPrefixesAndLookups)
{
    UClass* Class = UTestOwner::StaticClass();
    EXPECT_EQ(Class->GetName(), FString(TEXT("TestOwner")));
    EXPECT_EQ(FString(Class->GetPrefixCPP()), FString(TEXT("U")));
    EXPECT_EQ(Class->GetNameCPP(), FString(TEXT("UTestOwner")));
    EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.TestOwner")));
    EXPECT_EQ(Class->GetOuter()->GetClass(), UPackage::StaticClass());
    // With a null outer the search relies on the full path, package included.
    EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestOwner")), Class);
    EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObject.Object")), UObject::StaticClass());
    EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.NoSuchClass")), nullptr);
    EXPECT_EQ(Class->GetSuperClass(), UTestBase::StaticClass());
    EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
    EXPECT_FALSE(UTestBase::StaticClass()->IsChildOf(Class));
    EXPECT_EQ(UObject::StaticClass()->GetName(), FString(TEXT("Object")));
    // UClass is its own class, which ends the chain of GetClass calls.
    EXPECT_EQ(UClass::StaticClass()->GetClass(), UClass::StaticClass());
}

TEST(Reflection, ClassFlagsInheritExceptAbstractAndPlaceableClearsNotPlaceable)
{
    // Every flag in Set must be present and no flag in Clear may be. UTestOwner has an empty
    // UCLASS(), so its row shows flags inherited from UTestBase. UTestPlaceable inherits them too,
    // but its placeable specifier removes CLASS_NotPlaceable.
    const struct
    {
        UClass* Class;
        uint32 Set;
        uint32 Clear;
    } Cases[] = {
        {UTestBase::StaticClass(), CLASS_Config | CLASS_NotPlaceable | CLASS_Transient | CLASS_Native, CLASS_Abstract},
        {UTestOwner::StaticClass(), CLASS_Config | CLASS_NotPlaceable | CLASS_Transient | CLASS_Native, CLASS_Abstract},
        {UTestPlaceable::StaticClass(), CLASS_Config | CLASS_Transient, CLASS_NotPlaceable},
        {UTestAbstract::StaticClass(), CLASS_Abstract, CLASS_Config},
        {UTestPart::StaticClass(), CLASS_DefaultToInstanced, CLASS_Abstract | CLASS_Config},
    };
    for (const auto& Case : Cases)
    {
        const FString Name = Case.Class->GetName();
        EXPECT_TRUE(Case.Class->HasAllClassFlags((EClassFlags)Case.Set)) << Name.ToUtf8() << " lacks a flag";
        // Tests for any of the flags, not all: a single unwanted bit out of several in Clear is
        // enough to fail.
        EXPECT_FALSE(Case.Class->HasAnyClassFlags((EClassFlags)Case.Clear)) << Name.ToUtf8() << " has a flag too many";
    }
    EXPECT_EQ(UTestOwner::StaticClass()->ClassConfigName, FName(TEXT("Game"))) << "the config section is inherited";
}

TEST(Reflection, StructsAreRegisteredWithTheirProperties)
{
    UScriptStruct* Struct = FTestPair::StaticStruct();
    EXPECT_EQ(Struct->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.TestPair")));
    // Property offsets are applied to real C++ objects, so the reflected size has to equal the
    // compiler's, padding included.
    EXPECT_EQ(Struct->GetStructureSize(), (int32)sizeof(FTestPair));
    EXPECT_NE(FindFProperty<FIntProperty>(Struct, TEXT("Count")), nullptr);
    // RefLink heads the list of properties that hold object references. Ref puts the struct on it;
    // Count alone would leave it null.
    EXPECT_NE(Struct->RefLink, nullptr) << "the struct's object reference is known to the collector";
}
