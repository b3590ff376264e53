/*
 * Holds console variables by name and changes them from code, from typed console input and from
 * the ExecCmds part of a command line. Registration wraps a value, its own or the program's, in a
 * TConsoleVariable that the manager owns. Text input runs through ApplyConsoleInput, which finds
 * the variable, checks the text strictly and calls Set, where the set-by priority decides whether
 * the value changes and the callbacks run. Registering, finding and unregistering share one
 * recursive mutex. A variable lives until its last registration is given back, so pointers to it
 * must not be kept longer.
 */
#include "HAL/IConsoleManager.h"

#include "Containers/Array.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <mutex>

DEFINE_LOG_CATEGORY_STATIC(LogConsoleManager, Log, All);

namespace
{
    bool EqualsNoCase(const TCHAR* A, const TCHAR* B)
    {
        for (; *A && *B; ++A, ++B)
        {
            if (FChar::ToLower(*A) != FChar::ToLower(*B))
            {
                return false;
            }
        }
        // The loop also stops when either text ends, so the texts match only if both ended
        // together: "on" against "one" compares the terminator with 'e' and fails.
        return *A == *B;
    }

    // Accepts the six words in any case, or a number, where anything but zero is true. Out may be
    // written even when the result is false: "1x" sets it to true and then fails on the trailing
    // x, so callers must test the result before using Out.
    bool ParseBoolText(const TCHAR* Text, bool& Out)
    {
        if (EqualsNoCase(Text, TEXT("true")) || EqualsNoCase(Text, TEXT("yes")) || EqualsNoCase(Text, TEXT("on")))
        {
            Out = true;
            return true;
        }
        if (EqualsNoCase(Text, TEXT("false")) || EqualsNoCase(Text, TEXT("no")) || EqualsNoCase(Text, TEXT("off")))
        {
            Out = false;
            return true;
        }
        TCHAR* End = nullptr;
        const double Number = std::wcstod(Text, &End);
        if (End == Text)
        {
            return false;
        }
        Out = Number != 0.0;
        return *End == 0;
    }

    // Strict forms for console input: the whole text must be the number.
    bool ParseIntText(const TCHAR* Text, int32& Out)
    {
        TCHAR* End = nullptr;
        const long long Number = std::wcstoll(Text, &End, 10);
        // wcstoll clamps values too big for long long to its limits, which the int32 range test
        // then refuses, so 3000000000 and far longer numbers fail instead of wrapping. End == Text
        // catches input without digits, and *End catches trailing text such as "12x".
        if (End == Text || *End != 0 || Number < INT32_MIN || Number > INT32_MAX)
        {
            return false;
        }
        Out = static_cast<int32>(Number);
        return true;
    }

    bool ParseFloatText(const TCHAR* Text, float& Out)
    {
        TCHAR* End = nullptr;
        const double Number = std::wcstod(Text, &End);
        // wcstod reads "nan" as a number, so it has to be refused separately; a stored NaN would
        // compare unequal even to itself.
        if (End == Text || *End != 0 || std::isnan(Number))
        {
            return false;
        }
        Out = static_cast<float>(Number);
        return true;
    }

    const TCHAR* SetByName(uint32 SetBy)
    {
        switch (SetBy & ECVF_SetByMask)
        {
        case ECVF_SetByConstructor: return TEXT("Constructor");
        case ECVF_SetByScalability: return TEXT("Scalability");
        case ECVF_SetByGameSetting: return TEXT("GameSetting");
        case ECVF_SetByProjectSetting: return TEXT("ProjectSetting");
        case ECVF_SetBySystemSettingsIni: return TEXT("SystemSettingsIni");
        case ECVF_SetByDeviceProfile: return TEXT("DeviceProfile");
        case ECVF_SetByGameOverride: return TEXT("GameOverride");
        case ECVF_SetByConsoleVariablesIni: return TEXT("ConsoleVariablesIni");
        case ECVF_SetByCommandline: return TEXT("Commandline");
        case ECVF_SetByCode: return TEXT("Code");
        case ECVF_SetByConsole: return TEXT("Console");
        default: return TEXT("Unknown");
        }
    }

    // Holds what does not depend on the value type: name, help, flags, callbacks and the priority
    // rule in Set. The derived class supplies the reading, checking and writing of the value. The
    // set-by priority is stored inside Flags, under ECVF_SetByMask, next to the ordinary flag
    // bits.
    class FConsoleVariableBase : public IConsoleVariable
    {
    public:
        // Set-by bits passed by the caller are replaced with ECVF_SetByConstructor, so the default
        // value starts at that priority.
        FConsoleVariableBase(const TCHAR* InName, const TCHAR* InHelp, uint32 InFlags)
            : Name(InName ? InName : TEXT("")), Help(InHelp ? InHelp : TEXT("")),
              Flags(static_cast<EConsoleVariableFlags>((InFlags & ~ECVF_SetByMask) | ECVF_SetByConstructor))
        {
        }

        const TCHAR* GetHelp() const override { return *Help; }
        void SetHelp(const TCHAR* Value) override { Help = Value ? Value : TEXT(""); }
        EConsoleVariableFlags GetFlags() const override { return Flags; }
        // Replaces the whole word, set-by bits included, so a caller who wants to change one flag
        // must start from GetFlags or the priority is lost.
        void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }
        IConsoleVariable* AsVariable() override { return this; }

        void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override { OnChangedCallback = Callback; }
        FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return OnChanged; }

        using IConsoleVariable::Set;

        const FString& GetName() const { return Name; }
        // Registrations of the same name and type share the variable; the last
        // unregistration destroys it.
        int32 RegistrationCount = 1;
        // Whether a strict text form (console input) is a valid value for this type.
        virtual bool AcceptsText(const TCHAR* Text) const = 0;
        virtual bool OwnsValue() const = 0;

        void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
        {
            const uint32 OldPriority = Flags & ECVF_SetByMask;
            const uint32 NewPriority = SetBy & ECVF_SetByMask;
            // Compares only the set-by bits, by number. Equal priority passes, so of two writes
            // from the same source the later one wins.
            if (NewPriority < OldPriority)
            {
                UE_LOG(LogConsoleManager, Warning,
                    TEXT("Setting the console variable '%s' with 'SetBy%s' was ignored as it is lower priority than "
                         "the previous 'SetBy%s'. Value remains '%s'"),
                    *Name, SetByName(NewPriority), SetByName(OldPriority), *GetString());
                return;
            }
            AssignText(InValue ? InValue : TEXT(""));
            // The new priority is stored before the callbacks run, so a callback sees both the new
            // value and its source. Other bits in SetBy are dropped. The callbacks also run when
            // the new value equals the old one.
            Flags = static_cast<EConsoleVariableFlags>((Flags & ~ECVF_SetByMask) | NewPriority);
            OnChangedCallback.ExecuteIfBound(this);
            OnChanged.Broadcast(this);
        }

    protected:
        // Takes text leniently, unlike AcceptsText: for an int32, "12abc" is stored as 12 and
        // "abc" as 0. Text must not be null, which Set ensures.
        virtual void AssignText(const TCHAR* Text) = 0;

    private:
        FString Name;
        FString Help;
        EConsoleVariableFlags Flags;
        FConsoleVariableDelegate OnChangedCallback;
        FConsoleVariableMulticastDelegate OnChanged;
    };

    // A variable of type T whose value lives in its own TConsoleVariableData or, for a
    // Ref registration, in the program's variable.
    template <typename T>
    class TConsoleVariable final : public FConsoleVariableBase
    {
    public:
        TConsoleVariable(const TCHAR* InName, const T& DefaultValue, const TCHAR* InHelp, uint32 InFlags)
            : FConsoleVariableBase(InName, InHelp, InFlags), Data(DefaultValue), Value(&Data.GetReferenceOnAnyThread())
        {
        }
        // RefValue must not be null and must outlive this object, as later reads and writes go
        // through it. Data only takes a copy of the starting value.
        TConsoleVariable(const TCHAR* InName, T* RefValue, const TCHAR* InHelp, uint32 InFlags)
            : FConsoleVariableBase(InName, InHelp, InFlags), Data(*RefValue), Value(RefValue), bOwnsValue(false)
        {
        }

        bool OwnsValue() const override { return bOwnsValue; }
        bool IsVariableBool() const override { return std::is_same_v<T, bool>; }
        bool IsVariableInt() const override { return std::is_same_v<T, int32>; }
        bool IsVariableFloat() const override { return std::is_same_v<T, float>; }
        bool IsVariableString() const override { return std::is_same_v<T, FString>; }

        TConsoleVariableData<bool>* AsVariableBool() override { return Typed<bool>(); }
        TConsoleVariableData<int32>* AsVariableInt() override { return Typed<int32>(); }
        TConsoleVariableData<float>* AsVariableFloat() override { return Typed<float>(); }
        TConsoleVariableData<FString>* AsVariableString() override { return Typed<FString>(); }

        bool GetBool() const override
        {
            if constexpr (std::is_same_v<T, FString>)
            {
                bool Result = false;
                // Text that is no boolean reads as false: "on" and "2" give true, "maybe" gives
                // false.
                return ParseBoolText(**Value, Result) && Result;
            }
            else
            {
                return *Value != T(0);
            }
        }
        int32 GetInt() const override
        {
            if constexpr (std::is_same_v<T, FString>)
            {
                return FCString::Atoi(**Value);
            }
            else
            {
                return static_cast<int32>(*Value);
            }
        }
        float GetFloat() const override
        {
            if constexpr (std::is_same_v<T, FString>)
            {
                return FCString::Atof(**Value);
            }
            else
            {
                return static_cast<float>(*Value);
            }
        }
        FString GetString() const override
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                return FString(*Value ? TEXT("true") : TEXT("false"));
            }
            else if constexpr (std::is_same_v<T, int32>)
            {
                return FString::FromInt(*Value);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                return FString::SanitizeFloat(*Value);
            }
            else
            {
                return *Value;
            }
        }

        bool AcceptsText(const TCHAR* Text) const override
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                bool Parsed = false;
                return ParseBoolText(Text, Parsed);
            }
            else if constexpr (std::is_same_v<T, int32>)
            {
                int32 Parsed = 0;
                return ParseIntText(Text, Parsed);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                float Parsed = 0.f;
                return ParseFloatText(Text, Parsed);
            }
            else
            {
                return true;
            }
        }

    protected:
        void AssignText(const TCHAR* Text) override
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                bool Parsed = false;
                *Value = ParseBoolText(Text, Parsed) && Parsed;
            }
            else if constexpr (std::is_same_v<T, int32>)
            {
                *Value = FCString::Atoi(Text);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                *Value = FCString::Atof(Text);
            }
            else
            {
                *Value = Text;
            }
        }

    private:
        template <typename U>
        TConsoleVariableData<U>* Typed()
        {
            if constexpr (std::is_same_v<T, U>)
            {
                // For a Ref registration Data keeps the starting value and does not follow later
                // writes, so handing it out would give stale results; callers get null and must
                // test for it.
                return bOwnsValue ? &Data : nullptr;
            }
            else
            {
                return nullptr;
            }
        }

        // Must stay declared before Value: members are initialised in this order, and the first
        // constructor points Value into Data.
        TConsoleVariableData<T> Data;
        T* Value;
        bool bOwnsValue = true;
    };

    // ProcessUserConsoleInput reports everything but UnknownName as handled, while ApplyExecCmds
    // counts only Applied.
    enum class EConsoleInputResult
    {
        Applied,
        Printed,
        UnknownName,
        Rejected,
    };

    // Owns its variables in two lists and hands out plain pointers. Registered holds the ones
    // found by name, unique without regard to case; Detached holds the rest. The mutex is
    // recursive because methods that lock call others that lock, such as Register calling Add, and
    // because callbacks fired by console input run under the lock and may look up variables
    // themselves.
    class FConsoleManagerImpl final : public IConsoleManager
    {
    public:
        IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Register<bool>(Name, DefaultValue, Help, Flags);
        }
        IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Register<int32>(Name, DefaultValue, Help, Flags);
        }
        IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Register<float>(Name, DefaultValue, Help, Flags);
        }
        IConsoleVariable* RegisterConsoleVariable(
            const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags) override
        {
            return Register<FString>(Name, FString(DefaultValue), Help, Flags);
        }
        IConsoleVariable* RegisterConsoleVariable(
            const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
        {
            return Register<FString>(Name, DefaultValue, Help, Flags);
        }
        // Ref registrations go straight to Add and are never shared, since a second one may refer
        // to other storage. If the name is taken, the new variable goes to Detached, where it
        // works but is not found by name.
        IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Add(Name, std::make_unique<TConsoleVariable<bool>>(Name, &RefValue, Help, Flags));
        }
        IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Add(Name, std::make_unique<TConsoleVariable<int32>>(Name, &RefValue, Help, Flags));
        }
        IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help,
            uint32 Flags) override
        {
            return Add(Name, std::make_unique<TConsoleVariable<float>>(Name, &RefValue, Help, Flags));
        }
        IConsoleVariable* RegisterConsoleVariableRef(
            const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
        {
            return Add(Name, std::make_unique<TConsoleVariable<FString>>(Name, &RefValue, Help, Flags));
        }

        IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
        {
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            return FindLocked(Name);
        }
        IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls) const override
        {
            return FindConsoleVariable(Name, bTrackFrequentCalls);
        }

        void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState) override
        {
            if (!ConsoleObject)
            {
                return;
            }
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            for (const std::unique_ptr<FConsoleVariableBase>& Variable : Registered)
            {
                // Counts down on the match and stops while registrations remain: with a count of
                // 2, the first call leaves 1 and returns, and the second reaches 0 and goes on to
                // the removal. Detached variables are not counted, as no second registration can
                // find them to share.
                if (Variable.get() == ConsoleObject && --Variable->RegistrationCount > 0)
                {
                    return;
                }
            }
            Registered.RemoveAll([ConsoleObject](const std::unique_ptr<FConsoleVariableBase>& Variable)
                { return Variable.get() == ConsoleObject; });
            Detached.RemoveAll([ConsoleObject](const std::unique_ptr<FConsoleVariableBase>& Variable)
                { return Variable.get() == ConsoleObject; });
        }
        void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
        {
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            // Gives back one registration, just as with the pointer. The inner call locks again,
            // which the recursive mutex allows; an unknown name passes null, which returns at
            // once.
            UnregisterConsoleObject(FindLocked(Name), bKeepState);
        }

        bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& Ar, UWorld* InWorld) override
        {
            FString Message;
            const EConsoleInputResult Result = ApplyConsoleInput(Input, ECVF_SetByConsole, TEXT("console"), Message);
            if (!Message.IsEmpty())
            {
                Ar.Log(*Message);
            }
            return Result != EConsoleInputResult::UnknownName;
        }

        int32 ApplyExecCmds(const TCHAR* CommandLine) override
        {
            FString Commands;
            // The last argument keeps Value from stopping at a comma, so the whole list arrives in
            // Commands.
            if (!CommandLine || !FParse::Value(CommandLine, TEXT("ExecCmds="), Commands, false))
            {
                return 0;
            }
            TArray<FString> CommandList;
            // The split comes before quotes inside a command are looked at, so a value cannot
            // contain a comma. Empty entries are dropped: "a 1,,b" gives "a 1" and "b". If both
            // variables exist and a accepts 1, the first is applied and counted, the second only
            // printed.
            Commands.ParseIntoArray(CommandList, TEXT(","), true);
            int32 Applied = 0;
            for (const FString& Command : CommandList)
            {
                FString Message;
                switch (ApplyConsoleInput(*Command, ECVF_SetByConsole, TEXT("-ExecCmds"), Message))
                {
                case EConsoleInputResult::Applied:
                    ++Applied;
                    UE_LOG(LogConsoleManager, Log, TEXT("-ExecCmds: %s"), *Message);
                    break;
                case EConsoleInputResult::Printed:
                    UE_LOG(LogConsoleManager, Log, TEXT("-ExecCmds: %s"), *Message);
                    break;
                case EConsoleInputResult::UnknownName:
                case EConsoleInputResult::Rejected:
                    if (!Message.IsEmpty())
                    {
                        UE_LOG(LogConsoleManager, Warning, TEXT("%s"), *Message);
                    }
                    break;
                }
            }
            return Applied;
        }

        // Parses "name value", "name=value" or "name" and acts on it; Message says
        // what happened (empty for blank input).
        EConsoleInputResult ApplyConsoleInput(
            const TCHAR* Input, EConsoleVariableFlags SetBy, const TCHAR* Source, FString& Message)
        {
            const FString Line = FString(Input ? Input : TEXT("")).TrimStartAndEnd();
            if (Line.IsEmpty())
            {
                return EConsoleInputResult::UnknownName;
            }
            int32 NameEnd = 0;
            // The name ends at the first blank or '='. For r.Foo = "5" the name is r.Foo; the rest
            // loses its leading blank, then the '=' and the blank after it, then the quotes, which
            // leaves 5. r.Foo 5 and r.Foo=5 end the same way.
            while (NameEnd < Line.Len() && !FChar::IsWhitespace(Line[NameEnd]) && Line[NameEnd] != L'=')
            {
                ++NameEnd;
            }
            const FString Name = Line.Left(NameEnd);
            FString ValueText = Line.Mid(NameEnd).TrimStart();
            if (ValueText.StartsWith(TEXT("=")))
            {
                ValueText = ValueText.Mid(1).TrimStart();
            }
            ValueText = ValueText.TrimQuotes();

            // Held to the end so that another thread cannot unregister the variable between
            // finding it and using it.
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            FConsoleVariableBase* Variable = FindLocked(*Name);
            if (!Variable)
            {
                Message = FString::Printf(TEXT("%s: unknown console variable '%s' ignored"), Source, *Name);
                return EConsoleInputResult::UnknownName;
            }
            // A pair of empty quotes also ends up here, and prints the value instead of clearing a
            // string.
            if (ValueText.IsEmpty())
            {
                Message = FString::Printf(TEXT("%s = \"%s\""), *Variable->GetName(), *Variable->GetString());
                return EConsoleInputResult::Printed;
            }
            // The flag stops console input only; Set does not test it, so code can still change
            // the variable.
            if (Variable->TestFlags(ECVF_ReadOnly))
            {
                Message = FString::Printf(TEXT("%s: console variable '%s' is read only; it keeps the value %s"), Source,
                    *Variable->GetName(), *Variable->GetString());
                return EConsoleInputResult::Rejected;
            }
            // Checked before Set, because Set would quietly store 0 for "abc" in an int32.
            if (!Variable->AcceptsText(*ValueText))
            {
                Message = FString::Printf(
                    TEXT("%s: '%s' is not a valid value for console variable '%s'; it keeps the value %s"),
                    Source, *ValueText, *Variable->GetName(), *Variable->GetString());
                return EConsoleInputResult::Rejected;
            }
            Variable->Set(*ValueText, SetBy);
            // Read back from the variable, so the message shows the value as stored, not as typed:
            // "yes" for a bool is reported as "true".
            Message = FString::Printf(TEXT("%s = \"%s\""), *Variable->GetName(), *Variable->GetString());
            return EConsoleInputResult::Applied;
        }

    private:
        // Whitespace and '=' end the name in ApplyConsoleInput, so a name with either could not be
        // typed.
        static bool IsValidName(const TCHAR* Name)
        {
            if (!Name || !*Name)
            {
                return false;
            }
            for (const TCHAR* At = Name; *At; ++At)
            {
                if (FChar::IsWhitespace(*At) || *At == L'=' || *At == L'"')
                {
                    return false;
                }
            }
            return true;
        }

        // The caller must hold Mutex. Returns null for a null or unknown name and ignores case, so
        // r.foo finds r.Foo.
        FConsoleVariableBase* FindLocked(const TCHAR* Name) const
        {
            if (!Name)
            {
                return nullptr;
            }
            for (const std::unique_ptr<FConsoleVariableBase>& Variable : Registered)
            {
                if (EqualsNoCase(*Variable->GetName(), Name))
                {
                    return Variable.get();
                }
            }
            return nullptr;
        }

        template <typename T>
        IConsoleVariable* Register(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags)
        {
            // Held over both the lookup and Add, so two threads registering one name cannot both
            // find it free.
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            if (FConsoleVariableBase* Existing = IsValidName(Name) ? FindLocked(Name) : nullptr)
            {
                // Sharing needs the same type and a value held by the variable itself. The earlier
                // object keeps its value, help and flags, and the new ones are dropped. In other
                // cases Add is left to report the clash.
                if (Existing->OwnsValue() && Existing->AsVariable() && HasType<T>(*Existing))
                {
                    UE_LOG(LogConsoleManager, Warning,
                        TEXT("Console variable '%s' is registered again; the first registration is kept"), Name);
                    ++Existing->RegistrationCount;
                    return Existing;
                }
            }
            return Add(Name, std::make_unique<TConsoleVariable<T>>(Name, DefaultValue, Help, Flags));
        }

        template <typename T>
        static bool HasType(const FConsoleVariableBase& Variable)
        {
            if constexpr (std::is_same_v<T, bool>)
            {
                return Variable.IsVariableBool();
            }
            else if constexpr (std::is_same_v<T, int32>)
            {
                return Variable.IsVariableInt();
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                return Variable.IsVariableFloat();
            }
            else
            {
                return Variable.IsVariableString();
            }
        }

        IConsoleVariable* Add(const TCHAR* Name, std::unique_ptr<FConsoleVariableBase> Variable)
        {
            std::lock_guard<std::recursive_mutex> Lock(Mutex);
            // Taken before the move, after which Variable is empty. The object is held by pointer,
            // so its address stays the same when the arrays grow.
            FConsoleVariableBase* Result = Variable.get();
            if (!IsValidName(Name))
            {
                UE_LOG(LogConsoleManager, Error,
                    TEXT("Console variable name '%s' is not valid (empty, or with blanks, '=' or quotes); it cannot be "
                         "found by name"),
                    Name ? Name : TEXT("<null>"));
                // Kept alive rather than dropped, so the caller still gets a working variable and
                // not null.
                Detached.Add(std::move(Variable));
            }
            else if (FindLocked(Name))
            {
                UE_LOG(LogConsoleManager, Error,
                    TEXT("Console variable '%s' is already registered as another kind of variable; the new one cannot "
                         "be found by name"),
                    Name);
                Detached.Add(std::move(Variable));
            }
            else
            {
                Registered.Add(std::move(Variable));
            }
            return Result;
        }

        mutable std::recursive_mutex Mutex;
        TArray<std::unique_ptr<FConsoleVariableBase>> Registered;
        // Variables that work but cannot be found by name (bad or clashing names).
        TArray<std::unique_ptr<FConsoleVariableBase>> Detached;
    };

    // Built on first use, so a registration at namespace scope in another source file works
    // whatever the order of static initialisation.
    FConsoleManagerImpl& Manager()
    {
        // Never destroyed: console variables at namespace scope unregister during
        // static destruction, in any order.
        static FConsoleManagerImpl* Instance = new FConsoleManagerImpl();
        return *Instance;
    }
}

IConsoleManager& IConsoleManager::Get()
{
    return Manager();
}

FAutoConsoleObject::FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget)
{
    check(Target != nullptr);
}

FAutoConsoleObject::~FAutoConsoleObject()
{
    // Gives back one registration; the variable itself goes only when no other registration shares
    // it.
    IConsoleManager::Get().UnregisterConsoleObject(Target);
}
