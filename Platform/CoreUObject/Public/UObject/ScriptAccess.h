// Generic access to reflected state for tools, tests and the headless runner: read
// any reflected property of an object as an FScriptValue, and call a reflected
// function that takes no parameters (the BlueprintPure getters) by name. Values are
// plain data, ready to be written out as JSON (FScriptValue::ToJson): numbers, bools,
// strings (FString, FName, FText), enums as their qualified enumerator name plus the
// number, vectors and colours as named components, object references as path names,
// arrays and other structs as lists and field lists. Nothing here changes an object;
// a failed lookup is logged and returns false.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/Class.h"
#include "UObject/NameTypes.h"
#include "UObject/UnrealType.h"

enum class EScriptValueKind : uint8
{
    None,
    Bool,
    Integer,
    Float,
    Enum,
    String,
    Name,
    Text,
    Vector,
    Vector2D,
    Rotator,
    Quat,
    LinearColor,
    Color,
    Struct,
    Object,
    Array,
};

COREUOBJECT_API const TCHAR* LexToString(EScriptValueKind Kind);

struct COREUOBJECT_API FScriptValue
{
    EScriptValueKind Kind = EScriptValueKind::None;
    bool bValue = false;
    // Integers and enum values; Number holds them as well.
    int64 Integer = 0;
    double Number = 0.0;
    // The value came from a float: JSON writes the shortest text of the float.
    bool bSinglePrecision = false;
    // Strings, names, texts, the enum's qualified name, an object's path name (empty for null).
    FString String;
    // Vector-like structs: X Y Z, X Y, Pitch Yaw Roll, X Y Z W, R G B A.
    double Components[4] = {0.0, 0.0, 0.0, 0.0};
    int32 NumComponents = 0;
    // Array elements, or struct fields (named by FieldNames).
    TArray<FScriptValue> Elements;
    TArray<FName> FieldNames;

    bool IsNumeric() const { return Kind == EScriptValueKind::Integer || Kind == EScriptValueKind::Float; }
    bool IsNull() const
    {
        return Kind == EScriptValueKind::None || (Kind == EScriptValueKind::Object && String.IsEmpty());
    }
    // "X", "Pitch", "R"... for component Index of this kind; null past the last one.
    const TCHAR* GetComponentName(int32 Index) const;
    // Compact JSON: numbers, true/false, strings, {"X":..} for vectors, an object for
    // enums ({"name":"E::A","value":0}) and structs, a list for arrays, null for null.
    FString ToJson() const;
};

struct FScriptPropertyValue
{
    const FProperty* Property = nullptr;
    FScriptValue Value;
};

struct COREUOBJECT_API FScriptAccess
{
    // Reads one value of Property at ValuePtr (not the container).
    static bool ReadValue(const FProperty* Property, const void* ValuePtr, FScriptValue& OutValue);
    // Reads Property from Object, which must be of (a subclass of) the property's owner.
    static bool ReadProperty(const UObject* Object, const FProperty* Property, FScriptValue& OutValue);
    static bool ReadPropertyByName(const UObject* Object, FName PropertyName, FScriptValue& OutValue);
    // Every reflected property of the object's class, derived first, then the supers'.
    static void ReadAllProperties(const UObject* Object, TArray<FScriptPropertyValue>& OutValues);

    // Calls a reflected function without parameters and reads its result (None for
    // void). Fails for unknown functions and for functions that take parameters.
    static bool CallFunction(UObject* Object, FName FunctionName, FScriptValue& OutResult);
    static bool CallFunction(UObject* Object, const UFunction* Function, FScriptValue& OutResult);

    // {"class":..,"path":..,"properties":{..},"functions":{..}}: the properties and,
    // with bCallPureFunctions, the results of every BlueprintPure parameterless function.
    static FString ObjectToJson(UObject* Object, bool bCallPureFunctions = true);
};
