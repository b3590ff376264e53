/*
 * Writes one document through the JSON writer and compares the whole text, so indentation, commas,
 * escapes and the final newline are all fixed. NaN, which JSON cannot express, must become null.
 */
#include "JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(JsonWriterTest, WritesNestedDocumentsWithEscapedUtf8)
{
    FJsonWriter Json;
    Json.BeginObject();
    Json.WriteString(TEXT("label"), FString(TEXT("FLÜCHTEN \"jetzt\"\n")));
    Json.WriteNumber(TEXT("blood"), 0.5);
    Json.WriteNumber(TEXT("bad"), std::nan(""));
    Json.BeginArray(TEXT("location"));
    Json.WriteNumber(1.0);
    Json.WriteNumber(-2.25);
    Json.EndArray();
    Json.BeginObject(TEXT("empty"));
    Json.EndObject();
    Json.WriteBool(TEXT("full"), true);
    Json.EndObject();
    // The literal is split after \x9C because a hex escape takes every hex digit that follows, and
    // the C of CHTEN is one.
    const std::string Expected = "{\n"
                                 "  \"label\": \"FL\xC3\x9C" "CHTEN \\\"jetzt\\\"\\n\",\n"
                                 "  \"blood\": 0.5,\n"
                                 "  \"bad\": null,\n"
                                 "  \"location\": [\n"
                                 "    1,\n"
                                 "    -2.25\n"
                                 "  ],\n"
                                 "  \"empty\": {},\n"
                                 "  \"full\": true\n"
                                 "}\n";
    EXPECT_EQ(Json.GetOutput(), Expected);
}
