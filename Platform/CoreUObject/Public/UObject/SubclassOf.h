// TSubclassOf lives in Templates/SubclassOf.h.
#pragma once

#include "Templates/SubclassOf.h"
