// FInputActionValue: the value an input action carries, a bool or a 1D, 2D or 3D axis.
// It is stored as an FVector; components beyond its type are zero (a 2D value has Z
// 0), and a Boolean keeps its magnitude in X. Get<bool>() is IsNonZero(), Get<float>()
// the X component, Get<FVector2D>() X and Y, Get<FVector>() all three, whatever the
// type. A key's raw value enters an action as (value, 0, 0) of the action's type, so a
// key pressed on an Axis2D action reads (1, 0) before its modifiers run.
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "InputActionValue.generated.h"

UENUM(BlueprintType)
enum class EInputActionValueType : uint8
{
    Boolean,
    Axis1D,
    Axis2D,
    Axis3D,
};

USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FInputActionValue
{
    GENERATED_BODY()

public:
    using Axis1D = float;
    using Axis2D = FVector2D;
    using Axis3D = FVector;

    FInputActionValue() = default;
    // Components beyond InValueType are cleared.
    FInputActionValue(EInputActionValueType InValueType, Axis3D InValue) : Value(InValue), ValueType(InValueType)
    {
        switch (ValueType)
        {
        case EInputActionValueType::Boolean:
        case EInputActionValueType::Axis1D:
            Value.Y = 0.0;
            [[fallthrough]];
        case EInputActionValueType::Axis2D:
            Value.Z = 0.0;
            [[fallthrough]];
        case EInputActionValueType::Axis3D:
            break;
        }
    }
    FInputActionValue(bool bInValue) : Value(bInValue ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean)
    {
    }
    FInputActionValue(Axis1D InValue) : Value(InValue, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
    FInputActionValue(Axis2D InValue) : Value(InValue.X, InValue.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
    FInputActionValue(Axis3D InValue) : Value(InValue), ValueType(EInputActionValueType::Axis3D) {}

    // Zero of the same type.
    void Reset() { Value = FVector::ZeroVector; }

    // The sum takes the wider of the two types.
    FInputActionValue& operator+=(const FInputActionValue& Rhs)
    {
        Value += Rhs.Value;
        ValueType = ValueType > Rhs.ValueType ? ValueType : Rhs.ValueType;
        return *this;
    }
    friend FInputActionValue operator+(FInputActionValue Lhs, const FInputActionValue& Rhs) { return Lhs += Rhs; }
    FInputActionValue operator-() const { return FInputActionValue(ValueType, -Value); }
    FInputActionValue operator*(float Scalar) const { return FInputActionValue(ValueType, Value * Scalar); }

    template <typename T>
    T Get() const;

    bool IsNonZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return Value.SizeSquared() >= double(Tolerance) * double(Tolerance);
    }
    float GetMagnitudeSq() const { return float(Value.SizeSquared()); }
    float GetMagnitude() const { return float(Value.Size()); }
    EInputActionValueType GetValueType() const { return ValueType; }
    // How many components the type uses (a Boolean uses X).
    int32 GetValueTypeDim() const
    {
        return ValueType == EInputActionValueType::Boolean ? 1 : static_cast<int32>(ValueType);
    }
    FString ToString() const;

private:
    UPROPERTY()
    FVector Value = FVector::ZeroVector;

    UPROPERTY()
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
};

template <>
inline bool FInputActionValue::Get() const
{
    return IsNonZero();
}

template <>
inline FInputActionValue::Axis1D FInputActionValue::Get() const
{
    return float(Value.X);
}

template <>
inline FInputActionValue::Axis2D FInputActionValue::Get() const
{
    return Axis2D(Value.X, Value.Y);
}

template <>
inline FInputActionValue::Axis3D FInputActionValue::Get() const
{
    return Value;
}
