// The game module's common header.
#pragma once

#include "CoreMinimal.h"
