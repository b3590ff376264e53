/*
 * Checks input modifiers and the action value they work on, without a player or a world. Small
 * factories build configured modifiers, and one table runs each through ModifyRaw with an input
 * vector, a value type and the vector that must come back. The value type matters as much as the
 * numbers, because it decides which components exist before and after the modifier runs. The last
 * test covers that value type by itself: storing, reading as another type, the zero test and
 * addition.
 */
#include "InputActionValue.h"
#include "InputModifiers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using EType = EInputActionValueType;

    // The default arguments repeat the engine's thresholds, so a table row that passes only a type
    // uses the zone from 0.2 to 1.0. They are set explicitly, which keeps the table independent of
    // the defaults test.
    UInputModifier* DeadZone(EDeadZoneType Type, float Lower = 0.2f, float Upper = 1.0f)
    {
        UInputModifierDeadZone* Modifier = NewObject<UInputModifierDeadZone>();
        Modifier->Type = Type;
        Modifier->LowerThreshold = Lower;
        Modifier->UpperThreshold = Upper;
        return Modifier;
    }

    UInputModifier* Swizzle(EInputAxisSwizzle Order)
    {
        UInputModifierSwizzleAxis* Modifier = NewObject<UInputModifierSwizzleAxis>();
        Modifier->Order = Order;
        return Modifier;
    }

    UInputModifier* Negate(bool bX, bool bY, bool bZ)
    {
        UInputModifierNegate* Modifier = NewObject<UInputModifierNegate>();
        Modifier->bX = bX;
        Modifier->bY = bY;
        Modifier->bZ = bZ;
        return Modifier;
    }
} // namespace

// ATestInputController adds modifiers without configuring them, so its mappings depend on these
// values: a plain swizzle must be YXZ to move a key from X to Y, and a plain negate must flip X.
TEST(InputModifierTest, DefaultsAreTheEnginesDefaults)
{
    const UInputModifierDeadZone* Zone = NewObject<UInputModifierDeadZone>();
    EXPECT_EQ(Zone->LowerThreshold, 0.2f);
    EXPECT_EQ(Zone->UpperThreshold, 1.0f);
    EXPECT_EQ(Zone->Type, EDeadZoneType::Radial);
    const UInputModifierNegate* Flip = NewObject<UInputModifierNegate>();
    EXPECT_TRUE(Flip->bX && Flip->bY && Flip->bZ);
    EXPECT_EQ(NewObject<UInputModifierSwizzleAxis>()->Order, EInputAxisSwizzle::YXZ);
}

TEST(InputModifierTest, EachModifierReshapesTheValueAndKeepsItsType)
{
    struct FCase
    {
        const char* What;
        // A factory instead of a ready object: each modifier is created only when the loop reaches
        // its row, so no row can inherit settings from another.
        std::function<UInputModifier*()> Make;
        EType Type;
        FVector In;
        FVector Out;
    };
    // Scaled zones map the input length to (length - lower) / (upper - lower), clamped to 0..1,
    // and keep the direction. (0.36, 0.48) has length 0.6, giving (0.6 - 0.2) / 0.8 = 0.5 along
    // (0.6, 0.8), so (0.3, 0.4). (3, 4) has length 5 and is clamped to 1. With both thresholds at
    // 0.5 that division would be by zero, yet 0.7 must give 1. A swizzle's letters name the source
    // of X, Y and Z in turn: YZX turns (1, 2, 3) into (2, 3, 1).
    const FCase Cases[] = {
        {"radial inside the zone", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Axis2D, FVector(0.1, 0.1, 0),
         FVector(0, 0, 0)},
        {"radial stretches", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Axis2D, FVector(0.6, 0, 0),
         FVector(0.5, 0, 0)},
        {"radial keeps the direction", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Axis2D,
         FVector(0.36, 0.48, 0), FVector(0.3, 0.4, 0)},
        {"radial clamps to one", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Axis2D, FVector(3, 4, 0),
         FVector(0.6, 0.8, 0)},
        {"radial on one axis", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Axis1D, FVector(-0.6, 0, 0),
         FVector(-0.5, 0, 0)},
        {"axial works per component", [] { return DeadZone(EDeadZoneType::Axial); }, EType::Axis2D,
         FVector(0.6, 0.1, 0), FVector(0.5, 0, 0)},
        {"unscaled radial cuts", [] { return DeadZone(EDeadZoneType::UnscaledRadial); }, EType::Axis2D,
         FVector(0.1, 0, 0), FVector(0, 0, 0)},
        {"unscaled radial passes", [] { return DeadZone(EDeadZoneType::UnscaledRadial); }, EType::Axis2D,
         FVector(0.3, 0, 0), FVector(0.3, 0, 0)},
        {"a bool has no dead zone", [] { return DeadZone(EDeadZoneType::Radial); }, EType::Boolean, FVector(0.1, 0, 0),
         FVector(0.1, 0, 0)},
        {"a zone without width", [] { return DeadZone(EDeadZoneType::Radial, 0.5f, 0.5f); }, EType::Axis1D,
         FVector(0.7, 0, 0), FVector(1, 0, 0)},
        {"negate all", [] { return Negate(true, true, true); }, EType::Axis3D, FVector(1, -2, 3), FVector(-1, 2, -3)},
        {"negate Y", [] { return Negate(false, true, false); }, EType::Axis3D, FVector(1, 2, 3), FVector(1, -2, 3)},
        {"swizzle YXZ", [] { return Swizzle(EInputAxisSwizzle::YXZ); }, EType::Axis3D, FVector(1, 2, 3),
         FVector(2, 1, 3)},
        {"swizzle ZYX", [] { return Swizzle(EInputAxisSwizzle::ZYX); }, EType::Axis3D, FVector(1, 2, 3),
         FVector(3, 2, 1)},
        {"swizzle XZY", [] { return Swizzle(EInputAxisSwizzle::XZY); }, EType::Axis3D, FVector(1, 2, 3),
         FVector(1, 3, 2)},
        {"swizzle YZX", [] { return Swizzle(EInputAxisSwizzle::YZX); }, EType::Axis3D, FVector(1, 2, 3),
         FVector(2, 3, 1)},
        {"swizzle ZXY", [] { return Swizzle(EInputAxisSwizzle::ZXY); }, EType::Axis3D, FVector(1, 2, 3),
         FVector(3, 1, 2)},
        {"a key moves from X to Y", [] { return Swizzle(EInputAxisSwizzle::YXZ); }, EType::Axis2D, FVector(1, 0, 0),
         FVector(0, 1, 0)},
        {"a 1D value swizzled away is gone", [] { return Swizzle(EInputAxisSwizzle::YXZ); }, EType::Axis1D,
         FVector(1, 0, 0), FVector(0, 0, 0)},
        {"scalar",
         []
         {
             // The factor 4 for Z must leave no trace: a 2D value has no Z, so (1, 1, 0) becomes
             // (2, 3, 0).
             UInputModifierScalar* Modifier = NewObject<UInputModifierScalar>();
             Modifier->Scalar = FVector(2, 3, 4);
             return Modifier;
         },
         EType::Axis2D, FVector(1, 1, 0), FVector(2, 3, 0)},
    };
    for (const FCase& Case : Cases)
    {
        // The player input is null, so these modifiers must get by on the value and the time step
        // alone.
        const FInputActionValue Out =
            Case.Make()->ModifyRaw(nullptr, FInputActionValue(Case.Type, Case.In), 1.0f / 60.0f);
        EXPECT_EQ(Out.GetValueType(), Case.Type) << Case.What;
        // Reading as a vector fills components the type lacks with zero, so the same three
        // comparisons serve every type in the table.
        const FVector Got = Out.Get<FVector>();
        // The thresholds are floats and 0.2f is not exactly 0.2, so the results are compared with
        // a tolerance.
        EXPECT_NEAR(Got.X, Case.Out.X, 1e-6) << Case.What;
        EXPECT_NEAR(Got.Y, Case.Out.Y, 1e-6) << Case.What;
        EXPECT_NEAR(Got.Z, Case.Out.Z, 1e-6) << Case.What;
    }
}

// The same raw vector goes into all four types, so differences in what is read back come from the
// type alone. Bool and Axis1D keep X, Axis2D keeps X and Y, Axis3D keeps everything.
TEST(InputActionValueTest, ValuesKeepOnlyTheComponentsOfTheirTypeAndReadAsAnyType)
{
    const FVector Raw(0.5, -2.0, 3.0);
    const FInputActionValue Bool(EType::Boolean, Raw);
    const FInputActionValue Axis1(EType::Axis1D, Raw);
    const FInputActionValue Axis2(EType::Axis2D, Raw);
    const FInputActionValue Axis3(EType::Axis3D, Raw);
    EXPECT_EQ(Bool.Get<FVector>(), FVector(0.5, 0.0, 0.0)) << "a bool keeps its magnitude in X";
    EXPECT_TRUE(Bool.Get<bool>());
    EXPECT_EQ(Axis1.Get<float>(), 0.5f);
    EXPECT_EQ(Axis2.Get<FVector2D>(), FVector2D(0.5, -2.0));
    EXPECT_EQ(Axis2.Get<FVector>().Z, 0.0);
    EXPECT_EQ(Axis3.Get<FVector>(), Raw);
    EXPECT_NEAR(FInputActionValue(FVector2D(3.0, 4.0)).GetMagnitude(), 5.0f, 1e-6f);

    // The zero test measures the vector, not its components: two times 5e-5 has length 7.1e-5 and
    // counts as zero, while two times 9e-5 has length 1.27e-4 and does not.
    EXPECT_FALSE(FInputActionValue(EType::Axis2D, FVector(5e-5, 5e-5, 0)).IsNonZero()) << "below the tolerance";
    EXPECT_TRUE(FInputActionValue(EType::Axis2D, FVector(9e-5, 9e-5, 0)).IsNonZero()) << "the length counts";
    EXPECT_FALSE(FInputActionValue(false).Get<bool>());
    EXPECT_EQ((FInputActionValue(1.0f) + FInputActionValue(FVector2D(1.0, 2.0))).GetValueType(), EType::Axis2D)
        << "a sum takes the wider type";
}
