/*
 * Reshapes an input value step by step, each modifier taking one value and returning the result
 * for the next. No modifier here keeps state between calls, so a result depends only on its
 * arguments and settings. List order matters: a dead zone placed before a scale tests the unscaled
 * input.
 */
#include "InputModifiers.h"

#include "Math/UnrealMathUtility.h"

// Passes the value through, so a subclass without an override changes nothing.
FInputActionValue UInputModifier::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                           FInputActionValue CurrentValue, float DeltaTime)
{
    return CurrentValue;
}

FInputActionValue UInputModifierDeadZone::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                   FInputActionValue CurrentValue, float DeltaTime)
{
    const EInputActionValueType ValueType = CurrentValue.GetValueType();
    if (ValueType == EInputActionValueType::Boolean)
    {
        return CurrentValue;
    }
    const double Lower = LowerThreshold;
    const double Upper = UpperThreshold;
    // A dead zone with no room between its thresholds has nothing to stretch.
    const double Range = FMath::Max(Upper - Lower, double(UE_SMALL_NUMBER));
    // Drops what lies below Lower, stretches the rest to 0..1 and restores the sign. With
    // thresholds 0.2 and 1.0, 0.6 becomes 0.4 / 0.8 = 0.5 and -0.6 becomes -0.5; the Min holds
    // larger input at 1.
    auto Remap = [Lower, Range](double AxisValue)
    { return FMath::Min(1.0, FMath::Max(0.0, FMath::Abs(AxisValue) - Lower) / Range) * FMath::Sign(AxisValue); };

    FVector Value = CurrentValue.Get<FVector>();
    switch (Type)
    {
    case EDeadZoneType::Axial:
        Value = FVector(Remap(Value.X), Remap(Value.Y), Remap(Value.Z));
        break;
    case EDeadZoneType::Radial:
        if (ValueType == EInputActionValueType::Axis1D)
        {
            Value.X = Remap(Value.X);
        }
        else
        {
            // Remaps the length alone, so the direction survives: with thresholds 0.2 and 1.0,
            // (0.36, 0.48) has length 0.6, remapped to 0.5, which gives (0.3, 0.4).
            Value = Value.GetSafeNormal() * Remap(Value.Size());
        }
        break;
    case EDeadZoneType::UnscaledRadial:
    {
        // Between the thresholds the value stays as it is, so the output jumps from zero to Lower
        // instead of rising smoothly.
        const double Length = Value.Size();
        if (Length < Lower)
        {
            Value = FVector::ZeroVector;
        }
        else if (Length > Upper)
        {
            Value = Value.GetSafeNormal() * Upper;
        }
        break;
    }
    }
    return FInputActionValue(ValueType, Value);
}

FInputActionValue UInputModifierScalar::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                 FInputActionValue CurrentValue, float DeltaTime)
{
    // Returned as is, so a zero Scalar cannot switch a Boolean off.
    if (CurrentValue.GetValueType() == EInputActionValueType::Boolean)
    {
        return CurrentValue;
    }
    return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.Get<FVector>() * Scalar);
}

FInputActionValue UInputModifierScaleByDeltaTime::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                           FInputActionValue CurrentValue,
                                                                           float DeltaTime)
{
    // Turns a per-second rate into this frame's share: 2.0 over 0.25 seconds gives 0.5.
    return CurrentValue * DeltaTime;
}

FInputActionValue UInputModifierNegate::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                 FInputActionValue CurrentValue, float DeltaTime)
{
    const FVector Signs(bX ? -1.0 : 1.0, bY ? -1.0 : 1.0, bZ ? -1.0 : 1.0);
    return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.Get<FVector>() * Signs);
}

FInputActionValue UInputModifierSwizzleAxis::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                      FInputActionValue CurrentValue, float DeltaTime)
{
    const FVector In = CurrentValue.Get<FVector>();
    // Starts as a copy so that an Order not listed below leaves the axes alone. The letters name
    // the sources of X, Y and Z in turn: YZX makes (1, 2, 3) into (2, 3, 1).
    FVector Out = In;
    switch (Order)
    {
    case EInputAxisSwizzle::YXZ:
        Out = FVector(In.Y, In.X, In.Z);
        break;
    case EInputAxisSwizzle::ZYX:
        Out = FVector(In.Z, In.Y, In.X);
        break;
    case EInputAxisSwizzle::XZY:
        Out = FVector(In.X, In.Z, In.Y);
        break;
    case EInputAxisSwizzle::YZX:
        Out = FVector(In.Y, In.Z, In.X);
        break;
    case EInputAxisSwizzle::ZXY:
        Out = FVector(In.Z, In.X, In.Y);
        break;
    }
    return FInputActionValue(CurrentValue.GetValueType(), Out);
}
