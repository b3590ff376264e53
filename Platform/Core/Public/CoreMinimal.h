// The common header of every module: basic types, containers, strings, names,
// texts, math, logging and delegates.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#include "Logging/LogMacros.h"
