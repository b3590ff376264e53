/*
 * Exercises FScriptAccess, which reads properties and calls functions by name and returns each
 * result as an FScriptValue. Each test builds its own UTestOwner, sets the members it needs and
 * compares the value's JSON text or its fields. Failing calls are checked through their return
 * value, and for unknown names also through the captured log.
 */
#include "LogCapture.h"
#include "ReflectionTestTypes.h"

#include "UObject/ScriptAccess.h"

#include <gtest/gtest.h>

namespace
{
    // A failed read is recorded as a non-fatal failure and Value is still returned, so the calling
    // test goes on with its remaining cases.
    FScriptValue Read(const UObject* Object, const TCHAR* Property)
    {
        FScriptValue Value;
        EXPECT_TRUE(FScriptAccess::ReadPropertyByName(Object, FName(Property), Value)) << FString(Property).ToUtf8();
        return Value;
    }
} // namespace

TEST(ScriptAccess, ReadsEveryKindOfProperty)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    Owner->Mood = ETestMood::Panic;
    // The null element is there to show that an empty reference keeps its place in the array.
    Owner->Held = {Owner->Part, nullptr};
    Owner->Tag = FName(TEXT("Sleepy"));
    Owner->PartClass = UTestPart::StaticClass();
    Owner->Watched = Owner;

    // Comparing JSON text covers the value and its formatting together. The float 8.3f must print
    // as 8.3, not as the longer digits it gets when widened to double, and whole vector components
    // print without a decimal point.
    const struct
    {
        const TCHAR* Property;
        const TCHAR* Json;
    } Cases[] = {
        {TEXT("Exposure"), TEXT("8.3")},
        {TEXT("bHappy"), TEXT("true")},
        {TEXT("Mood"), TEXT("{\"name\":\"ETestMood::Panic\",\"value\":4}")},
        {TEXT("Spot"), TEXT("{\"X\":1,\"Y\":2,\"Z\":3}")},
        {TEXT("Title"), TEXT("\"Owner\"")},
        {TEXT("Tag"), TEXT("\"Sleepy\"")},
        {TEXT("Secret"), TEXT("7")},
        {TEXT("Precise"), TEXT("0.25")},
        {TEXT("Asset"), TEXT("null")},
        {TEXT("Pair"), TEXT("{\"Count\":0,\"Ref\":null}")},
        {TEXT("BaseValue"), TEXT("1.5")},
        {TEXT("PartClass"), TEXT("\"/Script/CoreUObjectTests.TestPart\"")},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Read(Owner, Case.Property).ToJson().ToUtf8(), FString(Case.Json).ToUtf8())
            << FString(Case.Property).ToUtf8();
    }

    // Object references read as the path of their target. The tests ask the object for that path,
    // because the name of a new object is generated and cannot be written into the table.
    const FScriptValue Part = Read(Owner, TEXT("Part"));
    EXPECT_EQ(Part.Kind, EScriptValueKind::Object);
    EXPECT_EQ(Part.String, Owner->Part->GetPathName());
    EXPECT_EQ(Read(Owner, TEXT("Watched")).String, Owner->GetPathName());
    const FScriptValue Held = Read(Owner, TEXT("Held"));
    ASSERT_EQ(Held.Elements.Num(), 2);
    EXPECT_EQ(Held.Elements[0].String, Owner->Part->GetPathName());
    EXPECT_TRUE(Held.Elements[1].IsNull());
    const FScriptValue Spot = Read(Owner, TEXT("Spot"));
    EXPECT_EQ(Spot.Kind, EScriptValueKind::Vector);
    EXPECT_EQ(FString(Spot.GetComponentName(2)), FString(TEXT("Z")));
    EXPECT_DOUBLE_EQ(Spot.Components[1], 2.0);
}

TEST(ScriptAccess, ReadAllPropertiesCoversTheClassAndItsSupers)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    TArray<FScriptPropertyValue> Values;
    FScriptAccess::ReadAllProperties(Owner, Values);
    // UTestOwner declares 16 properties and UTestBase adds BaseValue, which makes 17. A new
    // UPROPERTY in either class changes this count.
    ASSERT_EQ(Values.Num(), 17);
    EXPECT_EQ(Values[0].Property->GetName(), FString(TEXT("Exposure")));
    EXPECT_EQ(Values.Last().Property->GetName(), FString(TEXT("BaseValue")));
}

TEST(ScriptAccess, CallsParameterlessFunctionsByName)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    Owner->Spot = FVector(4.0, -5.5, 6.0);
    Owner->Mood = ETestMood::Alert;
    const struct
    {
        const TCHAR* Function;
        const TCHAR* Json;
    } Cases[] = {
        {TEXT("GetSpot"), TEXT("{\"X\":4,\"Y\":-5.5,\"Z\":6}")},
        {TEXT("GetMood"), TEXT("{\"name\":\"ETestMood::Alert\",\"value\":1}")},
        {TEXT("GetLabel"), TEXT("\"Owner label\"")},
        {TEXT("GetBaseCount"), TEXT("11")},
        {TEXT("Poke"), TEXT("null")},
    };
    for (const auto& Case : Cases)
    {
        // Created anew for each case, so a result left over from the previous function cannot
        // satisfy the check. That matters for Poke, which returns nothing and must give null.
        FScriptValue Result;
        EXPECT_TRUE(FScriptAccess::CallFunction(Owner, FName(Case.Function), Result))
            << FString(Case.Function).ToUtf8();
        EXPECT_EQ(Result.ToJson().ToUtf8(), FString(Case.Json).ToUtf8()) << FString(Case.Function).ToUtf8();
    }
    EXPECT_EQ(Owner->PokeCount, 1) << "a callable function really runs";

    FScriptValue Part;
    ASSERT_TRUE(FScriptAccess::CallFunction(Owner, TEXT("GetPart"), Part));
    EXPECT_EQ(Part.String, Owner->Part->GetPathName());
}

TEST(ScriptAccess, FailsWithALogLineForUnknownNamesAndMissingObjects)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    // Has to exist before the failing calls, since their log lines are looked up in it.
    FLogCapture Log;
    // Shared by all four failing calls, so the final check on Kind shows that none of them left a
    // result in it.
    FScriptValue Value;
    EXPECT_FALSE(FScriptAccess::CallFunction(Owner, TEXT("NoSuchFunction"), Value));
    EXPECT_TRUE(Log.Contains(TEXT("has no function NoSuchFunction")));
    // The member exists in C++ but has no UPROPERTY, so access by name cannot find it.
    EXPECT_FALSE(FScriptAccess::ReadPropertyByName(Owner, TEXT("Unreflected"), Value));
    EXPECT_TRUE(Log.Contains(TEXT("has no property Unreflected")));
    EXPECT_FALSE(FScriptAccess::CallFunction(nullptr, TEXT("GetSpot"), Value));
    // Exposure's offset is only meaningful inside a UTestOwner; applied to a UTestPart it would
    // point at unrelated memory, so the call must refuse.
    EXPECT_FALSE(FScriptAccess::ReadProperty(
        NewObject<UTestPart>(), FindFProperty<FProperty>(UTestOwner::StaticClass(), TEXT("Exposure")), Value))
        << "a property of another class";
    EXPECT_EQ(Value.Kind, EScriptValueKind::None);
}

TEST(ScriptAccess, ObjectToJsonListsPropertiesAndPureResults)
{
    UTestOwner* Owner = NewObject<UTestOwner>();
    const FString Json = FScriptAccess::ObjectToJson(Owner);
    // The expected prefix stops after the package, because the object's own name is generated.
    EXPECT_TRUE(Json.StartsWith(TEXT("{\"class\":\"TestOwner\",\"path\":\"/Engine/Transient.")));
    EXPECT_TRUE(Json.Contains(TEXT("\"Exposure\":8.3")));
    EXPECT_TRUE(Json.Contains(TEXT("\"GetLabel\":\"Owner label\"")));
    EXPECT_FALSE(Json.Contains(TEXT("\"Poke\""))) << "only pure functions are called";
    // Poke is callable but not pure. Its absence from the text is not enough, as it could have run
    // without being listed; the counter rules that out.
    EXPECT_EQ(Owner->PokeCount, 0);
    EXPECT_EQ(FScriptAccess::ObjectToJson(nullptr), FString(TEXT("null")));
}
