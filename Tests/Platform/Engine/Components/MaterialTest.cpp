/*
 * Builds a chain of a base material, a constant instance and a dynamic instance, and checks how
 * vector parameters resolve along it. A lookup starts at the instance asked, moves to the parent
 * when there is no override, and ends at the base default. Writes stay on the instance they are
 * made on and need a parameter the base declares. The last test covers lifetime, where the garbage
 * collector decides which links survive.
 */
#include "Components/StaticMeshComponent.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

namespace
{
    const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
    const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);

    // Exact comparison works here because the colours hold only 0 and 1 and are passed along
    // without arithmetic.
    bool SameColor(const FLinearColor& A, const FLinearColor& B)
    {
        return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A;
    }

    // A base with "Color" and "Tint", a constant instance overriding "Tint", and a
    // dynamic instance on top of that.
    class MaterialChainTest : public ::testing::Test
    {
    protected:
        // The order matters. An override is accepted only for a parameter the base declares, so
        // the defaults come first, then the parent, then the override. A failed ASSERT here keeps
        // the test body from running on null pointers.
        void SetUp() override
        {
            Base = NewObject<UMaterial>();
            Base->SetVectorParameterDefault(TEXT("Color"), White);
            Base->SetVectorParameterDefault(TEXT("Tint"), White);
            Constant = NewObject<UMaterialInstanceConstant>();
            ASSERT_TRUE(Constant->SetParentEditorOnly(Base));
            ASSERT_TRUE(Constant->SetVectorParameterValueEditorOnly(TEXT("Tint"), Blue));
            Dynamic = UMaterialInstanceDynamic::Create(Constant, nullptr);
            ASSERT_NE(Dynamic, nullptr);
        }

        // Plain pointers in a class the collector does not know about, so they keep nothing alive.
        // A test that collects garbage must root what it still needs.
        UMaterial* Base = nullptr;
        UMaterialInstanceConstant* Constant = nullptr;
        UMaterialInstanceDynamic* Dynamic = nullptr;
    };

    TEST_F(MaterialChainTest, LookupWalksFromTheInstanceTowardsTheBase)
    {
        FLinearColor Value;
        ASSERT_TRUE(Dynamic->GetVectorParameterValue(TEXT("Tint"), Value));
        EXPECT_TRUE(SameColor(Value, Blue)) << "the constant parent's override shows through a dynamic instance";
        ASSERT_TRUE(Dynamic->GetVectorParameterValue(TEXT("Color"), Value));
        EXPECT_TRUE(SameColor(Value, White)) << "a parameter nobody overrides reads the base default";

        Dynamic->SetVectorParameterValue(TEXT("Tint"), Red);
        EXPECT_TRUE(SameColor(Dynamic->K2_GetVectorParameterValue(TEXT("Tint")), Red));
        ASSERT_TRUE(Constant->GetVectorParameterValue(TEXT("Tint"), Value));
        EXPECT_TRUE(SameColor(Value, Blue)) << "setting the dynamic instance leaves its parent alone";

        // The last argument limits the lookup to overrides on the object itself. The base fails
        // this even though it declares a default for Tint.
        EXPECT_TRUE(Dynamic->GetVectorParameterValue(TEXT("Tint"), Value, true)) << "its own override counts";
        EXPECT_FALSE(Base->GetVectorParameterValue(TEXT("Tint"), Value, true)) << "a base has no overrides";

        EXPECT_EQ(Dynamic->GetMaterial(), Base);
        EXPECT_EQ(Dynamic->GetBaseMaterial(), Base);
        EXPECT_EQ(Constant->GetMaterial(), Base);
    }

    TEST_F(MaterialChainTest, ParameterTheBaseDoesNotDeclareIsIgnored)
    {
        Dynamic->SetVectorParameterValue(TEXT("EmissiveColor"), Red);
        FLinearColor Value;
        EXPECT_FALSE(Dynamic->GetVectorParameterValue(TEXT("EmissiveColor"), Value))
            << "setting an unknown parameter must not create it";
        // The rejected value must not be stored at all, so the instance holds no hidden entry.
        EXPECT_TRUE(Dynamic->GetVectorParameterValues().IsEmpty());
        // This getter has no success flag; a missing parameter reads as all zeros, alpha included.
        EXPECT_TRUE(SameColor(Dynamic->K2_GetVectorParameterValue(TEXT("EmissiveColor")),
                              FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)));
        EXPECT_FALSE(Constant->SetVectorParameterValueEditorOnly(TEXT("Glow"), Red));
    }

    TEST_F(MaterialChainTest, ChainNeverLoops)
    {
        UMaterialInstanceConstant* Child = NewObject<UMaterialInstanceConstant>();
        ASSERT_TRUE(Child->SetParentEditorOnly(Constant));
        // Child already leads to Constant, so accepting it would make Constant, Child, Constant a
        // ring and a lookup would never reach a base.
        EXPECT_FALSE(Constant->SetParentEditorOnly(Child)) << "a parent whose chain leads back is refused";
        EXPECT_FALSE(Constant->SetParentEditorOnly(Constant));
        // A refused call leaves the previous parent in place.
        EXPECT_EQ(Constant->GetParent(), Base);
    }

    TEST_F(MaterialChainTest, DynamicInstanceWithoutParentIsNotMade)
    {
        EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);
        // NewObject goes around the check in Create, so an instance without a parent can exist and
        // its calls must cope with that.
        UMaterialInstanceDynamic* Orphan = NewObject<UMaterialInstanceDynamic>();
        FLinearColor Value;
        Orphan->SetVectorParameterValue(TEXT("Color"), Red);
        EXPECT_FALSE(Orphan->GetVectorParameterValue(TEXT("Color"), Value)) << "without a base nothing exists";
        EXPECT_EQ(Orphan->GetMaterial(), nullptr);
    }

    TEST_F(MaterialChainTest, DynamicInstanceLivesWhileAComponentUsesIt)
    {
        UStaticMeshComponent* Holder = NewObject<UStaticMeshComponent>();
        Holder->AddToRoot();
        // The base and the constant instance are rooted so that only the dynamic instance's
        // lifetime is in question, and so that they still exist for the RemoveFromRoot calls at
        // the end.
        Base->AddToRoot();
        Constant->AddToRoot();
        TWeakObjectPtr<UMaterialInstanceDynamic> Weak(Dynamic);
        Holder->SetMaterial(0, Dynamic);

        CollectGarbage();
        EXPECT_TRUE(Weak.IsValid()) << "an override material is a reference that keeps the instance";
        EXPECT_EQ(Holder->GetMaterial(0), Weak.Get());

        // Clearing the slot drops the last reference. After the next collection the fixture's
        // Dynamic pointer is stale and must not be used.
        Holder->SetMaterial(0, nullptr);
        CollectGarbage();
        EXPECT_FALSE(Weak.IsValid()) << "once nothing references it the instance is collected";

        Holder->RemoveFromRoot();
        Base->RemoveFromRoot();
        Constant->RemoveFromRoot();
    }
} // namespace
