/*
 * Writes a JSON snapshot of a finished run: its statistics, the game mode and the actors whose
 * class belongs to the game's own package. Write builds the document in memory and saves it at the
 * end, while WriteActor uses reflection to add an actor's properties and the results of its pure
 * functions. Without a world the level is an empty string, the game mode null and the actor list
 * empty, so the top-level keys stay the same for whoever reads the dump.
 */
#include "StateDump.h"

#include "Engine/GameEngine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "JsonWriter.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/Package.h"
#include "UObject/ScriptAccess.h"

DEFINE_LOG_CATEGORY_STATIC(LogStateDump, Log, All);

namespace
{
    const TCHAR* GamePackage = TEXT("/Script/VimbelSimulator");

    // Decided by the outermost package of the class, so a subclass declared in another package
    // does not count. A null class gives false.
    bool IsGameClass(const UClass* Class)
    {
        const UPackage* Package = Class ? Class->GetOutermost() : nullptr;
        return Package && Package->GetName() == GamePackage;
    }

    // Lets through plain values. Any kind not listed, including one added to the enum later, stays
    // out of the properties until it gets a case here.
    bool IsDumpedKind(EScriptValueKind Kind)
    {
        switch (Kind)
        {
        case EScriptValueKind::Bool:
        case EScriptValueKind::Integer:
        case EScriptValueKind::Float:
        case EScriptValueKind::Enum:
        case EScriptValueKind::Vector:
        case EScriptValueKind::Vector2D:
        case EScriptValueKind::Rotator:
        case EScriptValueKind::LinearColor:
            return true;
        default:
            return false;
        }
    }

    // Actor must not be null; Key is null when the object is an array element. The Begin and End
    // calls pair up within this function, which leaves the writer at the depth it had before.
    void WriteActor(FJsonWriter& Json, const TCHAR* Key, AActor* Actor)
    {
        Json.BeginObject(Key);
        Json.WriteString(TEXT("class"), Actor->GetClass()->GetName());
        Json.WriteString(TEXT("name"), Actor->GetName());
        const FVector Location = Actor->GetActorLocation();
        // The numbers carry no names in the output, so readers depend on their order: X, Y, Z here
        // and pitch, yaw, roll below.
        Json.BeginArray(TEXT("location"));
        Json.WriteNumber(Location.X);
        Json.WriteNumber(Location.Y);
        Json.WriteNumber(Location.Z);
        Json.EndArray();
        const FRotator Rotation = Actor->GetActorRotation();
        Json.BeginArray(TEXT("rotation"));
        Json.WriteNumber(Rotation.Pitch);
        Json.WriteNumber(Rotation.Yaw);
        Json.WriteNumber(Rotation.Roll);
        Json.EndArray();

        Json.BeginObject(TEXT("properties"));
        TArray<FScriptPropertyValue> Values;
        FScriptAccess::ReadAllProperties(Actor, Values);
        for (const FScriptPropertyValue& Value : Values)
        {
            if (IsDumpedKind(Value.Value.Kind))
            {
                // ToJson already gives JSON text; WriteString would quote and escape it a second
                // time.
                Json.WriteRaw(*Value.Property->GetName(), Value.Value.ToJson());
            }
        }
        Json.EndObject();

        Json.BeginObject(TEXT("functions"));
        // Climbs from the actor's class and stops at the first class outside the game package. For
        // a game class B on a game class A on AActor it visits B, then A, so functions declared by
        // the engine are not called.
        for (const UClass* Class = Actor->GetClass(); Class && IsGameClass(Class); Class = Class->GetSuperClass())
        {
            // ExcludeSuper limits each pass to what the class itself declares; the outer loop
            // visits the parents, and inherited functions would otherwise be written again.
            for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
            {
                UFunction* Function = *It;
                // The calls below run real game code on the live actor, so only functions marked
                // pure, meaning they declare no side effects, are taken.
                if (!Function->HasAnyFunctionFlags(FUNC_BlueprintPure))
                {
                    continue;
                }
                FScriptValue Result;
                // A function whose call fails is left out, not written as null. Results are not
                // filtered by kind as the properties are.
                if (FScriptAccess::CallFunction(Actor, Function, Result))
                {
                    Json.WriteRaw(*Function->GetName(), Result.ToJson());
                }
            }
        }
        Json.EndObject();
        Json.EndObject();
    }
}

bool FStateDump::Write(const FString& Path, UGameEngine& Engine, const FRunStats& Stats)
{
    FJsonWriter Json;
    Json.BeginObject();
    Json.BeginObject(TEXT("run"));
    // WriteNumber takes a double and prints nine significant digits, so counts of up to nine
    // digits come out exact.
    Json.WriteNumber(TEXT("frames"), static_cast<double>(Stats.Frames));
    Json.WriteNumber(TEXT("runTime"), Stats.RunTime);
    Json.WriteNumber(TEXT("levelLoads"), Stats.LevelLoads);
    Json.WriteString(TEXT("endReason"), Stats.EndReason);
    Json.WriteString(TEXT("exitRequestedBy"), Stats.ExitRequestedBy);
    UWorld* World = Engine.GetGameWorld();
    Json.WriteString(TEXT("level"), World ? UGameplayStatics::GetCurrentLevelName(World, true) : FString());
    Json.EndObject();

    AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (GameMode)
    {
        WriteActor(Json, TEXT("gameMode"), GameMode);
    }
    else
    {
        Json.WriteNull(TEXT("gameMode"));
    }
    Json.BeginArray(TEXT("actors"));
    if (World)
    {
        // The game mode is an actor too, so one of a game class appears here as well as under
        // "gameMode".
        for (TActorIterator<AActor> It(World); It; ++It)
        {
            if (IsGameClass(It->GetClass()))
            {
                WriteActor(Json, nullptr, *It);
            }
        }
    }
    Json.EndArray();
    Json.EndObject();

    // The file is first touched here, once the document is complete.
    if (!Json.SaveToFile(Path))
    {
        UE_LOG(LogStateDump, Error, TEXT("Cannot write the state dump to %s"), *Path);
        return false;
    }
    UE_LOG(LogStateDump, Log, TEXT("State dump written to %s"), *Path);
    return true;
}
