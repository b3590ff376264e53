// The stand-in map format (Content/Maps/<Name>.umap): plain UTF-8 text, one statement
// per line; blank lines and lines starting with '#' are ignored.
//   GameMode=<class path>            the level's game mode (optional; last one wins)
//   <class path> <name> <x> <y> <z> [<pitch> <yaw> <roll> [<sx> <sy> <sz>]]
// An actor line spawns one actor of the class ("/Script/VimbelSimulator.VimbelRoom",
// "/Script/Engine.PlayerStart") under the object name (or an automatic one for "-")
// at the location, rotation (degrees) and scale given; rotation defaults to zero and
// scale to one. Numbers use '.' as the decimal point. A line that fits neither form is
// logged with file and line and skipped; so is a class that is not a known,
// concrete actor class (checked when the map is loaded into a world).
#pragma once

#include "CoreMinimal.h"

struct FMapActorEntry
{
    FString ClassPath;
    FString Name;
    FVector Location;
    FRotator Rotation;
    FVector Scale = FVector(1.0, 1.0, 1.0);
    int32 Line = 0;
};

struct FMapFile
{
    FString SourceName;
    FString GameModeClassPath;
    TArray<FMapActorEntry> Actors;
};

namespace MapFile
{
    // Parses map text; malformed lines are logged (SourceName:line) and left out.
    void Parse(const FString& Text, const FString& SourceName, FMapFile& OutMap);
    // Reads and parses a map file; false when the file cannot be read.
    bool Load(const FString& Path, FMapFile& OutMap);
    // The file a map name refers to: "Bedroom", "/Game/Maps/Bedroom" or
    // "/Game/Maps/Bedroom.Bedroom" -> <content>/Maps/Bedroom.umap. Options after '?' are dropped.
    FString ResolveMapPath(const FString& MapName);
    // "Bedroom" for any of the forms above.
    FString GetShortMapName(const FString& MapName);
} // namespace MapFile
