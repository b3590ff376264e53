// A small streaming JSON writer for the runner's state dump: objects, arrays,
// strings (escaped, UTF-8), numbers (non-finite ones become null, which JSON lacks)
// and booleans. The caller keeps the nesting balanced; check() catches misuse.
#pragma once

#include "CoreMinimal.h"

#include <string>

class FJsonWriter
{
public:
    void BeginObject(const TCHAR* Key = nullptr);
    void EndObject();
    void BeginArray(const TCHAR* Key = nullptr);
    void EndArray();

    void WriteString(const TCHAR* Key, const FString& Value);
    void WriteNumber(const TCHAR* Key, double Value);
    void WriteBool(const TCHAR* Key, bool bValue);
    void WriteNull(const TCHAR* Key);
    // A value that is already JSON text (compact, one line).
    void WriteRaw(const TCHAR* Key, const FString& Json);
    // Array elements.
    void WriteString(const FString& Value) { WriteString(nullptr, Value); }
    void WriteNumber(double Value) { WriteNumber(nullptr, Value); }

    const std::string& GetOutput() const { return Out; }
    bool SaveToFile(const FString& Path) const;

    static std::string Escape(const FString& Value);

private:
    void BeginValue(const TCHAR* Key);

    std::string Out;
    // One entry per open container: whether it has a first element yet.
    std::string Stack;
};
