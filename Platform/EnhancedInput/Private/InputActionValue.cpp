/*
 * Formats an action value as text, with a layout chosen by its value type.
 */
#include "InputActionValue.h"

FString FInputActionValue::ToString() const
{
    switch (ValueType)
    {
    case EInputActionValueType::Boolean:
        return IsNonZero() ? FString(TEXT("true")) : FString(TEXT("false"));
    case EInputActionValueType::Axis1D:
        return FString::Printf(TEXT("%3.3f"), Value.X);
    case EInputActionValueType::Axis2D:
        return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), Value.X, Value.Y);
    // An unlisted type also prints three components: 0.5 on X alone gives X=0.500 Y=0.000 Z=0.000.
    case EInputActionValueType::Axis3D:
    default:
        return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), Value.X, Value.Y, Value.Z);
    }
}
