// The Enhanced Input module: actions, mapping contexts, modifiers and triggers, the
// local player's subsystem that switches contexts, and the player input that evaluates
// them. Its log category is LogEnhancedInput.
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogEnhancedInput, Log, All);
