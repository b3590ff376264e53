// Input modifiers: steps that reshape a value before the triggers see it. A mapping's
// modifiers run in list order on the key's raw value, then the action's own modifiers
// run on the accumulated value of all its mappings. A modifier keeps the value's type
// (a 2D value stays 2D, components beyond it stay zero). Modifiers hold no state
// between frames here, so one object may serve several mappings.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputActionValue.h"
#include "InputModifiers.generated.h"

class UEnhancedPlayerInput;

UCLASS(Abstract, EditInlineNew)
class ENHANCEDINPUT_API UInputModifier : public UObject
{
    GENERATED_BODY()

public:
    // What the player input calls; subclasses override ModifyRaw_Implementation.
    FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue,
                                float DeltaTime)
    {
        return ModifyRaw_Implementation(PlayerInput, CurrentValue, DeltaTime);
    }

protected:
    // The base passes the value through.
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime);
};

UENUM(BlueprintType)
enum class EDeadZoneType : uint8
{
    // Each component on its own: X and Y each have their dead zone.
    Axial,
    // On the length of the whole value: the direction is kept and the length remapped.
    Radial,
    // As Radial, but a value outside the dead zone keeps its length (not remapped).
    UnscaledRadial,
};

// Values below LowerThreshold become zero, values above UpperThreshold one; in between
// the range is stretched back onto 0..1, so a stick leaves its dead zone smoothly.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Dead Zone"))
class UInputModifierDeadZone : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    float LowerThreshold = 0.2f;

    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    float UpperThreshold = 1.0f;

    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    EDeadZoneType Type = EDeadZoneType::Radial;

protected:
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime) override;
};

// Multiplies each component by Scalar's; a Boolean is left alone.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Scalar"))
class UInputModifierScalar : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    FVector Scalar = FVector::OneVector;

protected:
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime) override;
};

// Multiplies the value by the frame time, for rates that must not depend on frame rate.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Scale By Delta Time"))
class UInputModifierScaleByDeltaTime : public UInputModifier
{
    GENERATED_BODY()

protected:
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime) override;
};

// Flips the sign of the chosen components.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Negate"))
class UInputModifierNegate : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    bool bX = true;

    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    bool bY = true;

    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    bool bZ = true;

protected:
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime) override;
};

UENUM(BlueprintType)
enum class EInputAxisSwizzle : uint8
{
    // X and Y swap: a key's value moves from X to Y.
    YXZ,
    // X and Z swap.
    ZYX,
    // Y and Z swap.
    XZY,
    // (X, Y, Z) becomes (Y, Z, X).
    YZX,
    // (X, Y, Z) becomes (Z, X, Y).
    ZXY,
};

// Reorders the components; the value keeps its type, so what moves past it is dropped.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Swizzle Input Axis Values"))
class UInputModifierSwizzleAxis : public UInputModifier
{
    GENERATED_BODY()

public:
    UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
    EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

protected:
    virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                       FInputActionValue CurrentValue, float DeltaTime) override;
};
