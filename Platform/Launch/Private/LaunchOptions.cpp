/*
 * Turns the command line into an FLaunchOptions. Parse starts from the struct's defaults and lets
 * the keys it finds replace them; numbers go through ReadNumber, which keeps the default when a
 * value does not pass.
 */
#include "LaunchOptions.h"

#include "Misc/Parse.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogLaunch, Log, All);

namespace
{
    // Reads a number key; a value that is missing its digits, is not finite or is outside
    // [Min, Max] is logged and leaves Out at its fallback.
    void ReadNumber(const TCHAR* CommandLine, const TCHAR* Key, double Min, double Max, double& Out)
    {
        FString Text;
        if (!FParse::Value(CommandLine, Key, Text))
        {
            return;
        }
        wchar_t* End = nullptr;
        const double Value = std::wcstod(*Text, &End);
        // Empty text needs its own test, since wcstod would read it as 0. "60fps" fails because
        // End stops at the 'f'. Both limits are themselves allowed, so -FPS=1 passes and -FPS=0
        // keeps the fallback.
        if (Text.IsEmpty() || !End || *End != L'\0' || !std::isfinite(Value) || Value < Min || Value > Max)
        {
            UE_LOG(LogLaunch, Warning, TEXT("-%s\"%s\" is not a number in %g..%g; using %g"), Key, *Text, Min, Max, Out);
            return;
        }
        Out = Value;
    }
}

FLaunchOptions FLaunchOptions::Parse(const TCHAR* CommandLine)
{
    FLaunchOptions Options;
    Options.bNullRHI = FParse::Param(CommandLine, TEXT("nullrhi"));
    Options.bFixedTimeStep = FParse::Param(CommandLine, TEXT("UseFixedTimeStep"));
    ReadNumber(CommandLine, TEXT("FPS="), 1.0, MaxFPS, Options.FPS);
    ReadNumber(CommandLine, TEXT("ExitAfter="), 0.0, 1e9, Options.ExitAfter);
    // ReadNumber fills doubles, so the sizes pass through locals. The casts below cut fractions:
    // 800.7 becomes 800.
    double ResX = Options.ResX;
    double ResY = Options.ResY;
    ReadNumber(CommandLine, TEXT("ResX="), 1.0, MaxRes, ResX);
    ReadNumber(CommandLine, TEXT("ResY="), 1.0, MaxRes, ResY);
    Options.ResX = static_cast<int32>(ResX);
    Options.ResY = static_cast<int32>(ResY);
    // A path left empty turns its feature off in the engine loop.
    FParse::Value(CommandLine, TEXT("InputScript="), Options.InputScriptPath);
    FParse::Value(CommandLine, TEXT("DumpState="), Options.DumpStatePath);
    return Options;
}
