// Console variables: named settings (bool, int32, float or string) that code reads
// and that the command line (-ExecCmds) or a console changes at run time.
// - Names are case-insensitive; FindConsoleVariable returns null for an unknown name
//   and never allocates, so it may be called every frame.
// - A TAutoConsoleVariable at namespace scope registers during static initialisation,
//   whatever the order of units: the manager is created on first use.
// - Every value carries who set it last (ECVF_SetBy*); a Set from a lower priority
//   than the current one is ignored with a log line (the console beats code, code
//   beats the command line, everything beats the registered default).
// - Setting from text reads numbers like the C library (Set("abc") on a float gives
//   0, as in the engine); the console input path and -ExecCmds are stricter: a value
//   that is not a number for a numeric variable is logged and leaves it unchanged.
// - Values are read without a lock; set them from the game thread.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"

#include <type_traits>

class FOutputDevice;
class UWorld;
class IConsoleVariable;

enum EConsoleVariableFlags : uint32
{
    ECVF_FlagMask = 0x0000ffff,
    ECVF_Default = 0x0,
    ECVF_Cheat = 0x1,
    // Cannot be changed from the console or -ExecCmds; code may still set it.
    ECVF_ReadOnly = 0x4,
    ECVF_Unregistered = 0x8,
    ECVF_CreatedFromIni = 0x10,
    ECVF_RenderThreadSafe = 0x20,
    ECVF_Scalability = 0x40,
    ECVF_ScalabilityGroup = 0x80,

    ECVF_SetByMask = 0xff000000,
    ECVF_SetByConstructor = 0x00000000,
    ECVF_SetByScalability = 0x01000000,
    ECVF_SetByGameSetting = 0x02000000,
    ECVF_SetByProjectSetting = 0x03000000,
    ECVF_SetBySystemSettingsIni = 0x04000000,
    ECVF_SetByDeviceProfile = 0x05000000,
    ECVF_SetByGameOverride = 0x06000000,
    ECVF_SetByConsoleVariablesIni = 0x07000000,
    ECVF_SetByCommandline = 0x08000000,
    ECVF_SetByCode = 0x09000000,
    ECVF_SetByConsole = 0x0A000000,
};

DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);

// The value of a registered variable, for fast typed reads.
template <typename T>
class TConsoleVariableData
{
public:
    explicit TConsoleVariableData(const T& DefaultValue) : Value(DefaultValue) {}

    T GetValueOnGameThread() const { return Value; }
    T GetValueOnRenderThread() const { return Value; }
    T GetValueOnAnyThread(bool bForceGameThread = false) const { return Value; }
    T& GetReferenceOnAnyThread() { return Value; }

private:
    T Value;
};

class IConsoleObject
{
public:
    virtual ~IConsoleObject() = default;

    virtual const TCHAR* GetHelp() const = 0;
    virtual void SetHelp(const TCHAR* Value) = 0;
    virtual EConsoleVariableFlags GetFlags() const = 0;
    virtual void SetFlags(const EConsoleVariableFlags Value) = 0;

    void ClearFlags(const EConsoleVariableFlags Value)
    {
        SetFlags(static_cast<EConsoleVariableFlags>(GetFlags() & ~static_cast<uint32>(Value)));
    }
    bool TestFlags(const EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }

    virtual IConsoleVariable* AsVariable() { return nullptr; }
    virtual bool IsVariableBool() const { return false; }
    virtual bool IsVariableInt() const { return false; }
    virtual bool IsVariableFloat() const { return false; }
    virtual bool IsVariableString() const { return false; }
};

class IConsoleVariable : public IConsoleObject
{
public:
    // Parses InValue for the variable's type (numbers like the C library, bools as
    // true/false, yes/no, on/off or a number).
    virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;

    virtual bool GetBool() const = 0;
    virtual int32 GetInt() const = 0;
    virtual float GetFloat() const = 0;
    // Floats as the engine prints them ("-100.0", "0.5"), bools as "true"/"false".
    virtual FString GetString() const = 0;

    void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
    {
        Set(InValue ? TEXT("1") : TEXT("0"), SetBy);
    }
    void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
    {
        Set(*FString::Printf(TEXT("%d"), InValue), SetBy);
    }
    void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
    {
        Set(*FString::Printf(TEXT("%.9g"), InValue), SetBy);
    }
    void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*InValue, SetBy); }

    void GetValue(int32& OutIntValue) const { OutIntValue = GetInt(); }
    void GetValue(bool& OutBoolValue) const { OutBoolValue = GetBool(); }
    void GetValue(float& OutFloatValue) const { OutFloatValue = GetFloat(); }
    void GetValue(FString& OutStringValue) const { OutStringValue = GetString(); }

    // Null unless the variable is of that type and owns its value.
    virtual TConsoleVariableData<bool>* AsVariableBool() { return nullptr; }
    virtual TConsoleVariableData<int32>* AsVariableInt() { return nullptr; }
    virtual TConsoleVariableData<float>* AsVariableFloat() { return nullptr; }
    virtual TConsoleVariableData<FString>* AsVariableString() { return nullptr; }

    // Called after every accepted Set.
    virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
    virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;
};

class IConsoleManager
{
public:
    static IConsoleManager& Get();

    // A bad name (null, empty or with blanks) or a name taken by a variable of another
    // type is logged; the result is then a variable that works but cannot be found by
    // name. Registering a taken name with the same type returns the existing variable.
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    // The variable reads and writes RefValue, which must outlive the registration.
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help,
        uint32 Flags = ECVF_Default) = 0;

    virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
    virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
    TConsoleVariableData<int32>* FindTConsoleVariableDataInt(const TCHAR* Name) const
    {
        IConsoleVariable* Variable = FindConsoleVariable(Name);
        return Variable ? Variable->AsVariableInt() : nullptr;
    }
    TConsoleVariableData<float>* FindTConsoleVariableDataFloat(const TCHAR* Name) const
    {
        IConsoleVariable* Variable = FindConsoleVariable(Name);
        return Variable ? Variable->AsVariableFloat() : nullptr;
    }

    // Removes and destroys the object; pointers to it become invalid.
    virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
    virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

    // One console line: "name value", "name=value" (sets, as the console) or "name"
    // (prints the value). Replies go to Ar. False when no variable has that name.
    virtual bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& Ar, UWorld* InWorld) = 0;

    // Start-up step of the launcher: applies the command line's
    // -ExecCmds="name value, name value" (commas separate commands, "name=value" works
    // too) as console input. An unknown name, a read-only variable or a value that is
    // not a number for a numeric variable is logged and changes nothing. Only
    // variables registered by then are found. Returns how many settings were applied.
    virtual int32 ApplyExecCmds(const TCHAR* CommandLine) = 0;

protected:
    virtual ~IConsoleManager() = default;
};

// Unregisters its object when it goes.
class FAutoConsoleObject
{
public:
    FAutoConsoleObject(const FAutoConsoleObject&) = delete;
    FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

    IConsoleVariable* AsVariable() const { return static_cast<IConsoleVariable*>(Target); }

protected:
    explicit FAutoConsoleObject(IConsoleObject* InTarget);
    ~FAutoConsoleObject();

private:
    IConsoleObject* Target;
};

template <typename T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32> || std::is_same_v<T, float> ||
                      std::is_same_v<T, FString>,
        "Console variables are bool, int32, float or FString");

public:
    TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags)),
          Data(FindData(AsVariable()))
    {
    }
    TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help,
        const FConsoleVariableDelegate& Callback, uint32 Flags = ECVF_Default)
        : TAutoConsoleVariable(Name, DefaultValue, Help, Flags)
    {
        AsVariable()->SetOnChangedCallback(Callback);
    }

    T GetValueOnGameThread() const { return Data->GetValueOnGameThread(); }
    T GetValueOnRenderThread() const { return Data->GetValueOnRenderThread(); }
    T GetValueOnAnyThread(bool bForceGameThread = false) const { return Data->GetValueOnAnyThread(bForceGameThread); }

    IConsoleVariable& operator*() { return *AsVariable(); }
    const IConsoleVariable& operator*() const { return *AsVariable(); }
    IConsoleVariable* operator->() { return AsVariable(); }
    const IConsoleVariable* operator->() const { return AsVariable(); }

private:
    static TConsoleVariableData<T>* FindData(IConsoleVariable* Variable)
    {
        TConsoleVariableData<T>* Found = nullptr;
        if constexpr (std::is_same_v<T, bool>)
        {
            Found = Variable->AsVariableBool();
        }
        else if constexpr (std::is_same_v<T, int32>)
        {
            Found = Variable->AsVariableInt();
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            Found = Variable->AsVariableFloat();
        }
        else
        {
            Found = Variable->AsVariableString();
        }
        check(Found != nullptr);
        return Found;
    }

    TConsoleVariableData<T>* Data;
};

// Exposes an existing variable of the program as a console variable.
class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
    FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
    {
    }
    FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
    {
    }
    FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
    {
    }
    FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
    {
    }

    IConsoleVariable* operator->() const { return AsVariable(); }
};
