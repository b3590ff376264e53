/*
 * Builds a JSON document in memory, call by call, and saves it in one go. Values pass through
 * BeginValue, which adds the comma, line break, indent and key they need. Stack has one character
 * per open container, '0' while it is empty and '1' once it has an element, and its length sets
 * the indent.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

// With Stack at "0" the first value gets no comma, a line break and two spaces, and Stack turns to
// "1"; the second value then starts with a comma. Key is null for array elements and for the root.
void FJsonWriter::BeginValue(const TCHAR* Key)
{
    if (!Stack.empty())
    {
        if (Stack.back() == '1')
        {
            Out += ',';
        }
        Stack.back() = '1';
        Out += '\n';
        Out.append(Stack.size() * 2, ' ');
    }
    if (Key)
    {
        Out += Escape(FString(Key));
        Out += ": ";
    }
}

void FJsonWriter::BeginObject(const TCHAR* Key)
{
    BeginValue(Key);
    Out += '{';
    // Pushed after BeginValue, so the new container is counted and indented as an element of its
    // parent.
    Stack += '0';
}

void FJsonWriter::EndObject()
{
    check(!Stack.empty());
    // Read before the pop; afterwards the stack size is the parent's depth, which is where the
    // closing brace belongs. An empty object stays "{}" on one line.
    const bool bHadElements = Stack.back() == '1';
    Stack.pop_back();
    if (bHadElements)
    {
        Out += '\n';
        Out.append(Stack.size() * 2, ' ');
    }
    Out += '}';
    if (Stack.empty())
    {
        Out += '\n';
    }
}

void FJsonWriter::BeginArray(const TCHAR* Key)
{
    BeginValue(Key);
    Out += '[';
    Stack += '0';
}

void FJsonWriter::EndArray()
{
    check(!Stack.empty());
    const bool bHadElements = Stack.back() == '1';
    Stack.pop_back();
    if (bHadElements)
    {
        Out += '\n';
        Out.append(Stack.size() * 2, ' ');
    }
    Out += ']';
}

void FJsonWriter::WriteString(const TCHAR* Key, const FString& Value)
{
    BeginValue(Key);
    Out += Escape(Value);
}

void FJsonWriter::WriteNumber(const TCHAR* Key, double Value)
{
    BeginValue(Key);
    if (!std::isfinite(Value))
    {
        Out += "null";
        return;
    }
    char Buffer[64];
    // Nine significant digits bring any float back exactly, but round a longer double: 1234567.891
    // becomes 1234567.89.
    std::snprintf(Buffer, sizeof(Buffer), "%.9g", Value);
    Out += Buffer;
}

void FJsonWriter::WriteBool(const TCHAR* Key, bool bValue)
{
    BeginValue(Key);
    Out += bValue ? "true" : "false";
}

void FJsonWriter::WriteNull(const TCHAR* Key)
{
    BeginValue(Key);
    Out += "null";
}

// Returns the text with its quotes. It walks UTF-8 bytes as unsigned, so bytes from 0x80 up pass
// through unchanged instead of turning negative and being taken for control characters.
std::string FJsonWriter::Escape(const FString& Value)
{
    const std::string Utf8 = Value.ToUtf8();
    std::string Result = "\"";
    for (unsigned char C : Utf8)
    {
        switch (C)
        {
        case '"': Result += "\\\""; break;
        case '\\': Result += "\\\\"; break;
        case '\n': Result += "\\n"; break;
        case '\r': Result += "\\r"; break;
        case '\t': Result += "\\t"; break;
        default:
            if (C < 0x20)
            {
                char Buffer[8];
                std::snprintf(Buffer, sizeof(Buffer), "\\u%04x", C);
                Result += Buffer;
            }
            else
            {
                Result += static_cast<char>(C);
            }
        }
    }
    Result += '"';
    return Result;
}

bool FJsonWriter::SaveToFile(const FString& Path) const
{
    FILE* File = std::fopen(Path.ToUtf8().c_str(), "wb");
    if (!File)
    {
        return false;
    }
    const size_t Written = std::fwrite(Out.data(), 1, Out.size(), File);
    // fclose writes out what is still buffered, so a full disk may show up only here; both results
    // count.
    const bool bClosed = std::fclose(File) == 0;
    return Written == Out.size() && bClosed;
}

// The text is neither escaped nor checked, so it must be valid JSON already.
void FJsonWriter::WriteRaw(const TCHAR* Key, const FString& Json)
{
    BeginValue(Key);
    Out += Json.ToUtf8();
}
