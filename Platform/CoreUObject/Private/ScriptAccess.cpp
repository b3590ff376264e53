/*
 * Reads reflected property values out of live objects into FScriptValue, calls functions that take
 * no arguments, and renders the results as JSON text. ReadValue does the decoding: it picks a
 * value kind from the property's type and calls itself for array elements and struct fields.
 * ReadProperty and ReadPropertyByName check their inputs and end there, CallFunction hands it the
 * return value, and ObjectToJson joins both paths into one document. AppendJson works from the
 * finished value tree alone, not from the object. GStructKinds and GComponentNames are a pair of
 * tables matched by row.
 */
#include "UObject/ScriptAccess.h"

#include "UObjectInternal.h"
#include "UObject/UnrealType.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace
{
    struct FStructKind
    {
        const TCHAR* Name;
        EScriptValueKind Kind;
    };

    // Row order is shared with GComponentNames: a new kind has to go at the same position in both
    // tables, or its components get another struct's names. A struct listed here must have numeric
    // fields, because ReadValue reads them through FNumericProperty.
    const FStructKind GStructKinds[] = {
        {TEXT("Vector"), EScriptValueKind::Vector},           {TEXT("Vector2D"), EScriptValueKind::Vector2D},
        {TEXT("Rotator"), EScriptValueKind::Rotator},         {TEXT("Quat"), EScriptValueKind::Quat},
        {TEXT("LinearColor"), EScriptValueKind::LinearColor}, {TEXT("Color"), EScriptValueKind::Color},
    };

    // Unused slots are nullptr, so a row has four columns whatever the size of its struct. Row 2,
    // column 1 is Yaw, which GetComponentName(1) returns for a Rotator holding three components.
    const TCHAR* const GComponentNames[][4] = {
        {TEXT("X"), TEXT("Y"), TEXT("Z"), nullptr},          {TEXT("X"), TEXT("Y"), nullptr, nullptr},
        {TEXT("Pitch"), TEXT("Yaw"), TEXT("Roll"), nullptr}, {TEXT("X"), TEXT("Y"), TEXT("Z"), TEXT("W")},
        {TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A")},        {TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A")},
    };

    // Kinds without a row, such as Bool or Array, give INDEX_NONE, so the result must be tested
    // before it indexes GComponentNames.
    int32 ComponentRow(EScriptValueKind Kind)
    {
        for (int32 Row = 0; Row < (int32)UE_ARRAY_COUNT(GStructKinds); ++Row)
        {
            if (GStructKinds[Row].Kind == Kind)
            {
                return Row;
            }
        }
        return INDEX_NONE;
    }

    // Integer holds the exact value and is what AppendJson prints. Number is a copy for callers
    // that want a double and loses precision beyond 2^53: 9007199254740993 becomes
    // 9007199254740992 there.
    void SetInteger(FScriptValue& Out, int64 Value)
    {
        Out.Kind = EScriptValueKind::Integer;
        Out.Integer = Value;
        Out.Number = static_cast<double>(Value);
    }

    // Enum may be null; the value is then stored with an empty name.
    void SetEnum(FScriptValue& Out, const UEnum* Enum, int64 Value)
    {
        Out.Kind = EScriptValueKind::Enum;
        Out.Integer = Value;
        Out.Number = static_cast<double>(Value);
        Out.String = Enum ? Enum->GetNameByValue(Value).ToString() : FString();
        // A lookup that gives the text None is stored as an empty name. The number in Integer
        // stays, so the value is still identifiable.
        if (Out.String == TEXT("None"))
        {
            Out.String.Reset();
        }
    }

    // Writes the surrounding quotes as well, so the result is a complete JSON token that serves as
    // a key or as a value.
    void AppendJsonString(FString& Out, const FString& Value)
    {
        Out += TEXT('"');
        for (TCHAR C : Value)
        {
            switch (C)
            {
            case TEXT('"'):
                Out += TEXT("\\\"");
                break;
            case TEXT('\\'):
                Out += TEXT("\\\\");
                break;
            case TEXT('\n'):
                Out += TEXT("\\n");
                break;
            case TEXT('\r'):
                Out += TEXT("\\r");
                break;
            case TEXT('\t'):
                Out += TEXT("\\t");
                break;
            default:
                if (C < 0x20)
                {
                    Out += FString::Printf(TEXT("\\u%04x"), (unsigned)C);
                }
                else
                {
                    Out += C;
                }
            }
        }
        Out += TEXT('"');
    }

    void AppendJsonNumber(FString& Out, double Value, bool bSinglePrecision = false)
    {
        // JSON has no spelling for NaN or infinity, and printf would produce text such as "nan"
        // that a parser rejects.
        if (!std::isfinite(Value))
        {
            Out += TEXT("null");
            return;
        }
        // Whole numbers print without a point or an exponent: 1000000.0 gives 1000000, where %g at
        // precision 6 would give 1e+06. The 1e15 limit keeps the cast well inside the range of
        // long long and below the point where doubles stop being exact for integers.
        if (Value == std::floor(Value) && std::fabs(Value) < 1e15)
        {
            Out += FString::Printf(TEXT("%lld"), (long long)Value);
            return;
        }
        // Shortest text that reads back as the same double.
        wchar_t Buffer[40];
        // Seventeen significant digits are enough to restore a double exactly, so the last pass
        // leaves a usable text in Buffer even if no shorter one matched.
        for (int Precision = 6; Precision <= 17; ++Precision)
        {
            std::swprintf(Buffer, 40, L"%.*g", Precision, Value);
            const double Parsed = std::wcstod(Buffer, nullptr);
            // A float widened to double carries digits that mean nothing. The float 0.1 is
            // 0.10000000149011612 as a double and would need all 17 digits; compared as floats,
            // the six-digit text "0.1" already matches and the loop stops.
            if (bSinglePrecision ? static_cast<float>(Parsed) == static_cast<float>(Value) : Parsed == Value)
            {
                break;
            }
        }
        Out += Buffer;
    }

    // Appends to one shared string while recursing through Elements, so nested values need no
    // temporary strings of their own. Objects are written as path text and not expanded, which
    // keeps objects that refer to each other from causing endless recursion.
    void AppendJson(FString& Out, const FScriptValue& Value)
    {
        switch (Value.Kind)
        {
        case EScriptValueKind::None:
            Out += TEXT("null");
            return;
        case EScriptValueKind::Bool:
            Out += Value.bValue ? TEXT("true") : TEXT("false");
            return;
        case EScriptValueKind::Integer:
            Out += FString::Printf(TEXT("%lld"), (long long)Value.Integer);
            return;
        case EScriptValueKind::Float:
            AppendJsonNumber(Out, Value.Number, Value.bSinglePrecision);
            return;
        case EScriptValueKind::Enum:
            // An enum keeps both forms, for example {"name":"Red","value":2}. An unnamed value
            // still prints its number, next to an empty name.
            Out += TEXT("{\"name\":");
            AppendJsonString(Out, Value.String);
            Out += FString::Printf(TEXT(",\"value\":%lld}"), (long long)Value.Integer);
            return;
        case EScriptValueKind::String:
        case EScriptValueKind::Name:
        case EScriptValueKind::Text:
            AppendJsonString(Out, Value.String);
            return;
        case EScriptValueKind::Object:
            // An empty path stands for a null or invalid object reference, so it prints null and
            // not an empty string.
            if (Value.String.IsEmpty())
            {
                Out += TEXT("null");
            }
            else
            {
                AppendJsonString(Out, Value.String);
            }
            return;
        case EScriptValueKind::Array:
            Out += TEXT('[');
            for (int32 Index = 0; Index < Value.Elements.Num(); ++Index)
            {
                if (Index > 0)
                {
                    Out += TEXT(',');
                }
                // An element that could not be read has kind None and prints null, so later
                // elements keep their index.
                AppendJson(Out, Value.Elements[Index]);
            }
            Out += TEXT(']');
            return;
        case EScriptValueKind::Struct:
            Out += TEXT('{');
            for (int32 Index = 0; Index < Value.Elements.Num(); ++Index)
            {
                if (Index > 0)
                {
                    Out += TEXT(',');
                }
                // FieldNames runs parallel to Elements. An element without a matching name gets an
                // empty key, which keeps the output well formed.
                AppendJsonString(Out,
                                 Value.FieldNames.IsValidIndex(Index) ? Value.FieldNames[Index].ToString() : FString());
                Out += TEXT(':');
                AppendJson(Out, Value.Elements[Index]);
            }
            Out += TEXT('}');
            return;
        default:
            // The kinds left over are the maths structs. They keep their numbers in Components,
            // not in Elements, and take their keys from GetComponentName.
            Out += TEXT('{');
            for (int32 Index = 0; Index < Value.NumComponents; ++Index)
            {
                if (Index > 0)
                {
                    Out += TEXT(',');
                }
                AppendJsonString(Out, FString(Value.GetComponentName(Index)));
                Out += TEXT(':');
                AppendJsonNumber(Out, Value.Components[Index], Value.bSinglePrecision);
            }
            Out += TEXT('}');
            return;
        }
    }
} // namespace

const TCHAR* LexToString(EScriptValueKind Kind)
{
    switch (Kind)
    {
    case EScriptValueKind::None:
        return TEXT("None");
    case EScriptValueKind::Bool:
        return TEXT("Bool");
    case EScriptValueKind::Integer:
        return TEXT("Integer");
    case EScriptValueKind::Float:
        return TEXT("Float");
    case EScriptValueKind::Enum:
        return TEXT("Enum");
    case EScriptValueKind::String:
        return TEXT("String");
    case EScriptValueKind::Name:
        return TEXT("Name");
    case EScriptValueKind::Text:
        return TEXT("Text");
    case EScriptValueKind::Vector:
        return TEXT("Vector");
    case EScriptValueKind::Vector2D:
        return TEXT("Vector2D");
    case EScriptValueKind::Rotator:
        return TEXT("Rotator");
    case EScriptValueKind::Quat:
        return TEXT("Quat");
    case EScriptValueKind::LinearColor:
        return TEXT("LinearColor");
    case EScriptValueKind::Color:
        return TEXT("Color");
    case EScriptValueKind::Struct:
        return TEXT("Struct");
    case EScriptValueKind::Object:
        return TEXT("Object");
    case EScriptValueKind::Array:
        return TEXT("Array");
    }
    // Reached for a number outside the enumerators, for instance one cast from an integer.
    return TEXT("None");
}

const TCHAR* FScriptValue::GetComponentName(int32 Index) const
{
    const int32 Row = ComponentRow(Kind);
    // Checks both limits: NumComponents for what this value really holds, and 4 for the width of
    // the name table. A Vector2D with two components gives nullptr for index 2.
    if (Row == INDEX_NONE || Index < 0 || Index >= NumComponents || Index >= 4)
    {
        return nullptr;
    }
    return GComponentNames[Row][Index];
}

FString FScriptValue::ToJson() const
{
    FString Out;
    AppendJson(Out, *this);
    return Out;
}

// ValuePtr addresses the value itself, not the object or struct that contains it. Returns false
// for missing input or an unsupported property type; a true result for an array or struct does not
// promise that all its parts were readable.
bool FScriptAccess::ReadValue(const FProperty* Property, const void* ValuePtr, FScriptValue& OutValue)
{
    // Clears the result before any check, so a caller that reuses one FScriptValue never sees data
    // from an earlier read, not even after a failure.
    OutValue = FScriptValue();
    if (!Property || !ValuePtr)
    {
        UE_LOG(LogClass, Warning, TEXT("ReadValue: no property or no value"));
        return false;
    }
    if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
    {
        OutValue.Kind = EScriptValueKind::Bool;
        OutValue.bValue = Bool->GetPropertyValue(ValuePtr);
        OutValue.Number = OutValue.bValue ? 1.0 : 0.0;
        return true;
    }
    // An FEnumProperty stores its number through a separate underlying property, so the raw value
    // has to be read through that one.
    if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
    {
        SetEnum(OutValue, Enum->GetEnum(), Enum->GetUnderlyingProperty()->GetSignedIntPropertyValue(ValuePtr));
        return true;
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        // A numeric property can carry an enum as well, as byte properties do. This is tested
        // first, otherwise such a value would come out as a plain integer without its name.
        if (const UEnum* ByteEnum = Numeric->GetIntPropertyEnum())
        {
            SetEnum(OutValue, ByteEnum, Numeric->GetSignedIntPropertyValue(ValuePtr));
        }
        else if (Numeric->IsFloatingPoint())
        {
            OutValue.Kind = EScriptValueKind::Float;
            OutValue.Number = Numeric->GetFloatingPointPropertyValue(ValuePtr);
            // Remembered so that AppendJsonNumber can compare at float precision and print the
            // short form.
            OutValue.bSinglePrecision = Numeric->IsA<FFloatProperty>();
        }
        else
        {
            SetInteger(OutValue, Numeric->GetSignedIntPropertyValue(ValuePtr));
        }
        return true;
    }
    if (CastField<FStrProperty>(Property))
    {
        OutValue.Kind = EScriptValueKind::String;
        OutValue.String = FStrProperty::GetPropertyValue(ValuePtr);
        return true;
    }
    if (CastField<FNameProperty>(Property))
    {
        OutValue.Kind = EScriptValueKind::Name;
        OutValue.String = FNameProperty::GetPropertyValue(ValuePtr).ToString();
        return true;
    }
    if (CastField<FTextProperty>(Property))
    {
        OutValue.Kind = EScriptValueKind::Text;
        OutValue.String = FTextProperty::GetPropertyValue(ValuePtr).ToString();
        return true;
    }
    if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
    {
        OutValue.Kind = EScriptValueKind::Object;
        const UObject* Object = ObjectProperty->GetObjectPropertyValue(ValuePtr);
        // A null or no longer valid object still counts as a successful read; String stays empty
        // and prints as null.
        if (Object && IsValid(Object))
        {
            OutValue.String = Object->GetPathName();
        }
        return true;
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        OutValue.Kind = EScriptValueKind::Array;
        FScriptArrayHelper Helper(ArrayProperty, ValuePtr);
        // Sized before the loop, so the references passed to the recursive calls stay valid while
        // the elements are filled.
        OutValue.Elements.SetNum(Helper.Num());
        for (int32 Index = 0; Index < Helper.Num(); ++Index)
        {
            // The result is not checked: an element of an unsupported type is left as a default
            // value and the array as a whole still succeeds.
            ReadValue(ArrayProperty->Inner, Helper.GetRawPtr(Index), OutValue.Elements[Index]);
        }
        return true;
    }
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        const UScriptStruct* Struct = StructProperty->Struct;
        if (!Struct)
        {
            OutValue.Kind = EScriptValueKind::Struct;
            return true;
        }
        for (const FStructKind& Known : GStructKinds)
        {
            // The package is compared too, so a project's own struct called Vector is read field
            // by field as a general struct.
            if (Struct->GetFName() == FName(Known.Name) && Struct->GetOuter() &&
                Struct->GetOuter()->GetName() == TEXT("/Script/CoreUObject"))
            {
                OutValue.Kind = Known.Kind;
                // Takes at most four fields, in the order the iterator gives them.
                // GetComponentName labels them purely by position.
                for (TFieldIterator<FProperty> It(Struct); It && OutValue.NumComponents < 4; ++It)
                {
                    const FNumericProperty* Field = CastField<FNumericProperty>(*It);
                    OutValue.bSinglePrecision = Field->IsA<FFloatProperty>();
                    const void* FieldPtr = It->ContainerPtrToValuePtr<void>(ValuePtr);
                    // Integer fields, such as those of Color, are widened to double so that all
                    // maths kinds share one component array.
                    OutValue.Components[OutValue.NumComponents++] =
                        Field->IsFloatingPoint() ? Field->GetFloatingPointPropertyValue(FieldPtr)
                                                 : static_cast<double>(Field->GetSignedIntPropertyValue(FieldPtr));
                }
                return true;
            }
        }
        OutValue.Kind = EScriptValueKind::Struct;
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            // The name and the element are added together, which keeps the two arrays parallel.
            // The recursive call fills the new element and does not grow this Elements array, so
            // the reference stays valid.
            OutValue.FieldNames.Add(It->GetFName());
            ReadValue(*It, It->ContainerPtrToValuePtr<void>(ValuePtr), OutValue.Elements.Emplace_GetRef());
        }
        return true;
    }
    UE_LOG(LogClass, Warning, TEXT("ReadValue: %s has a kind that cannot be read"), *Property->GetFullName());
    return false;
}

bool FScriptAccess::ReadProperty(const UObject* Object, const FProperty* Property, FScriptValue& OutValue)
{
    if (!Object || !Property)
    {
        UE_LOG(LogClass, Warning, TEXT("ReadProperty: no object or no property"));
        OutValue = FScriptValue();
        return false;
    }
    // The value's address is the object's address plus the property's offset. With a property of
    // an unrelated class that offset would point into other data or past the object, so the
    // object's class must derive from the owner.
    const UStruct* Owner = Property->GetOwnerStruct();
    if (!Owner || !Object->GetClass()->IsChildOf(Owner))
    {
        UE_LOG(LogClass, Warning, TEXT("ReadProperty: %s does not belong to %s"), *Property->GetFullName(),
               *Object->GetFullName());
        OutValue = FScriptValue();
        return false;
    }
    return ReadValue(Property, Property->ContainerPtrToValuePtr<void>(Object), OutValue);
}

// Looks the property up on the object's class and leaves the remaining checks to ReadProperty.
// Each failure also clears OutValue.
bool FScriptAccess::ReadPropertyByName(const UObject* Object, FName PropertyName, FScriptValue& OutValue)
{
    if (!Object)
    {
        UE_LOG(LogClass, Warning, TEXT("ReadPropertyByName(%s): no object"), *PropertyName.ToString());
        OutValue = FScriptValue();
        return false;
    }
    const FProperty* Property = FindFProperty<FProperty>(Object->GetClass(), PropertyName);
    if (!Property)
    {
        UE_LOG(LogClass, Warning, TEXT("ReadPropertyByName: %s has no property %s"), *Object->GetFullName(),
               *PropertyName.ToString());
        OutValue = FScriptValue();
        return false;
    }
    return ReadProperty(Object, Property, OutValue);
}

// Gives one entry per property, including those that could not be read, whose Value stays at its
// default. ObjectToJson differs here and drops them. A null object yields an empty array.
void FScriptAccess::ReadAllProperties(const UObject* Object, TArray<FScriptPropertyValue>& OutValues)
{
    OutValues.Reset();
    if (!Object)
    {
        return;
    }
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        FScriptPropertyValue& Entry = OutValues.Emplace_GetRef();
        Entry.Property = *It;
        ReadProperty(Object, *It, Entry.Value);
    }
}

bool FScriptAccess::CallFunction(UObject* Object, FName FunctionName, FScriptValue& OutResult)
{
    OutResult = FScriptValue();
    if (!IsValid(Object))
    {
        UE_LOG(LogClass, Warning, TEXT("CallFunction(%s): no valid object"), *FunctionName.ToString());
        return false;
    }
    const UFunction* Function = Object->FindFunction(FunctionName);
    if (!Function)
    {
        UE_LOG(LogClass, Warning, TEXT("CallFunction: %s has no function %s"), *Object->GetFullName(),
               *FunctionName.ToString());
        return false;
    }
    return CallFunction(Object, Function, OutResult);
}

// Runs a function that has no inputs and decodes what it returns. False can also mean that the
// function did run but returned a type ReadValue cannot handle, so a failed call must not be
// repeated blindly.
bool FScriptAccess::CallFunction(UObject* Object, const UFunction* Function, FScriptValue& OutResult)
{
    OutResult = FScriptValue();
    if (!IsValid(Object) || !Function)
    {
        UE_LOG(LogClass, Warning, TEXT("CallFunction: no valid object or no function"));
        return false;
    }
    // Invoking a function on an object of another class would let its code treat the memory as the
    // wrong type.
    if (!Object->GetClass()->IsChildOf(Function->GetOwnerClass()))
    {
        UE_LOG(LogClass, Warning, TEXT("CallFunction: %s is not a function of %s"), *Function->GetName(),
               *Object->GetFullName());
        return false;
    }
    // Must stay ahead of the reads of the return property, NumParms and ParmsSize, on which the
    // layout below depends.
    Function->EnsureLinked();
    const FProperty* Return = Function->GetReturnProperty();
    // NumParms counts the return value too. A function with one input and a return value has 2
    // where 1 is allowed, and one with an input and no return value has 1 where 0 is allowed; both
    // are refused.
    if (Function->NumParms != (Return ? 1 : 0))
    {
        UE_LOG(LogClass, Warning, TEXT("CallFunction: %s takes parameters"), *Function->GetName());
        return false;
    }
    // Success without a value: OutResult stays at its default, so the caller cannot tell from it
    // that something was returned.
    if (!Return)
    {
        Function->Invoke(Object, nullptr);
        return true;
    }
    // The parameter block is small (one return value); it lives on the stack.
    alignas(16) uint8 Inline[256];
    // Size and alignment both have to fit. A small return type that needs 32-byte alignment goes
    // to the heap as well.
    const bool bFits = Function->ParmsSize <= sizeof(Inline) && Return->GetMinAlignment() <= 16;
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding: 300
    // bytes become (300 + 63) & ~63 = 320.
    uint8* Parms = bFits ? Inline : static_cast<uint8*>(std::aligned_alloc(64, (Function->ParmsSize + 63) & ~63));
    void* Value = Return->ContainerPtrToValuePtr<void>(Parms);
    // The block is raw memory. The return value has to be constructed before the function assigns
    // to it, and destroyed after ReadValue has copied it out; swapping those last two steps would
    // read a dead value.
    Return->InitializeValue(Value);
    Function->Invoke(Object, Parms);
    const bool bRead = ReadValue(Return, Value, OutResult);
    Return->DestroyValue(Value);
    if (!bFits)
    {
        std::free(Parms);
    }
    return bRead;
}

// Lists the object's readable properties and, on request, the results of its pure functions. That
// option runs those functions on the live object, so it costs whatever they cost. An invalid
// object gives the text null, which is still valid JSON.
FString FScriptAccess::ObjectToJson(UObject* Object, bool bCallPureFunctions)
{
    if (!IsValid(Object))
    {
        return FString(TEXT("null"));
    }
    FString Out(TEXT("{\"class\":"));
    AppendJsonString(Out, Object->GetClass()->GetName());
    Out += TEXT(",\"path\":");
    AppendJsonString(Out, Object->GetPathName());
    Out += TEXT(",\"properties\":{");
    bool bFirst = true;
    FScriptValue Value;
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        if (!ReadProperty(Object, *It, Value))
        {
            continue;
        }
        // The comma belongs to the entry that follows it and is written after the read succeeded,
        // so skipped entries leave no stray comma.
        Out += bFirst ? TEXT("") : TEXT(",");
        bFirst = false;
        AppendJsonString(Out, It->GetName());
        Out += TEXT(':');
        AppendJson(Out, Value);
    }
    Out += TEXT('}');
    if (bCallPureFunctions)
    {
        Out += TEXT(",\"functions\":{");
        bFirst = true;
        for (TFieldIterator<UFunction> It(Object->GetClass()); It; ++It)
        {
            // With a return property present, a count of 1 means there are no inputs. Filtering
            // here avoids a warning from CallFunction for each function it would refuse.
            if (!It->HasAnyFunctionFlags(FUNC_BlueprintPure) || !It->GetReturnProperty() || It->NumParms != 1)
            {
                continue;
            }
            if (!CallFunction(Object, *It, Value))
            {
                continue;
            }
            Out += bFirst ? TEXT("") : TEXT(",");
            bFirst = false;
            AppendJsonString(Out, It->GetName());
            Out += TEXT(':');
            AppendJson(Out, Value);
        }
        Out += TEXT('}');
    }
    Out += TEXT('}');
    return Out;
}
