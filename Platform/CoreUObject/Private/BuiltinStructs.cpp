/*
 * Describes the engine's math and colour value types to the reflection system by hand, since no
 * generated registration supplies them here. Each type gets a script struct from
 * MakeBuiltinStruct, which takes size and alignment from the type's value operations, and then one
 * property per public member. The helpers only append properties, so the order of the calls is the
 * order in which the fields are later listed.
 */
#include "UObjectInternal.h"

#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/UnrealType.h"

#include <cstddef>

namespace
{
    // FieldType picks the value operations and PropertyType the reflected kind, so both have to
    // describe the member's real C++ type, as double goes with FDoubleProperty. The new property
    // belongs to Struct, whose destructor deletes it.
    template <typename FieldType, typename PropertyType>
    void AddField(UScriptStruct* Struct, const TCHAR* Name, int32 Offset, const TCHAR* CppType)
    {
        Struct->AddCppProperty(new PropertyType(Struct, FName(Name), Offset, CPF_Edit | CPF_BlueprintVisible,
                                                &TPropertyValueOps<FieldType>::Ops, CppType));
    }

    // Each pair is a member's name and its byte offset. Use this only for members that are
    // doubles, because the property reads and writes a whole double at that offset.
    void AddDoubles(UScriptStruct* Struct, std::initializer_list<TPair<const TCHAR*, int32>> Fields)
    {
        for (const TPair<const TCHAR*, int32>& Field : Fields)
        {
            AddField<double, FDoubleProperty>(Struct, Field.Key, Field.Value, TEXT("double"));
        }
    }
} // namespace

namespace UE::CoreUObject::Private
{
    // ProcessNewlyLoadedUObjects runs this once, ahead of the queued types. All fields must be
    // added before a struct is first linked, which AddCppProperty checks.
    void RegisterBuiltinStructs()
    {
        AddDoubles(
            MakeBuiltinStruct(TEXT("Vector"), &TPropertyValueOps<FVector>::Ops),
            {{TEXT("X"), offsetof(FVector, X)}, {TEXT("Y"), offsetof(FVector, Y)}, {TEXT("Z"), offsetof(FVector, Z)}});
        AddDoubles(MakeBuiltinStruct(TEXT("Vector2D"), &TPropertyValueOps<FVector2D>::Ops),
                   {{TEXT("X"), offsetof(FVector2D, X)}, {TEXT("Y"), offsetof(FVector2D, Y)}});
        AddDoubles(MakeBuiltinStruct(TEXT("Rotator"), &TPropertyValueOps<FRotator>::Ops),
                   {{TEXT("Pitch"), offsetof(FRotator, Pitch)},
                    {TEXT("Yaw"), offsetof(FRotator, Yaw)},
                    {TEXT("Roll"), offsetof(FRotator, Roll)}});
        AddDoubles(MakeBuiltinStruct(TEXT("Quat"), &TPropertyValueOps<FQuat>::Ops), {{TEXT("X"), offsetof(FQuat, X)},
                                                                                     {TEXT("Y"), offsetof(FQuat, Y)},
                                                                                     {TEXT("Z"), offsetof(FQuat, Z)},
                                                                                     {TEXT("W"), offsetof(FQuat, W)}});

        // The channels are floats, so AddDoubles would not fit: it would access eight bytes where
        // a member has four.
        UScriptStruct* Linear = MakeBuiltinStruct(TEXT("LinearColor"), &TPropertyValueOps<FLinearColor>::Ops);
        AddField<float, FFloatProperty>(Linear, TEXT("R"), offsetof(FLinearColor, R), TEXT("float"));
        AddField<float, FFloatProperty>(Linear, TEXT("G"), offsetof(FLinearColor, G), TEXT("float"));
        AddField<float, FFloatProperty>(Linear, TEXT("B"), offsetof(FLinearColor, B), TEXT("float"));
        AddField<float, FFloatProperty>(Linear, TEXT("A"), offsetof(FLinearColor, A), TEXT("float"));

        // The fields are listed as R, G, B, A whatever their order in memory, because offsetof
        // finds the byte of each.
        UScriptStruct* Color = MakeBuiltinStruct(TEXT("Color"), &TPropertyValueOps<FColor>::Ops);
        AddField<uint8, FByteProperty>(Color, TEXT("R"), offsetof(FColor, R), TEXT("uint8"));
        AddField<uint8, FByteProperty>(Color, TEXT("G"), offsetof(FColor, G), TEXT("uint8"));
        AddField<uint8, FByteProperty>(Color, TEXT("B"), offsetof(FColor, B), TEXT("uint8"));
        AddField<uint8, FByteProperty>(Color, TEXT("A"), offsetof(FColor, A), TEXT("uint8"));

        // Its members are private; it is reflected as an opaque value.
        MakeBuiltinStruct(TEXT("Transform"), &TPropertyValueOps<FTransform>::Ops);
    }
} // namespace UE::CoreUObject::Private
