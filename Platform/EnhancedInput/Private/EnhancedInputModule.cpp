/*
 * Defines the log category that the other sources here write to.
 */
#include "EnhancedInputModule.h"

DEFINE_LOG_CATEGORY(LogEnhancedInput);
