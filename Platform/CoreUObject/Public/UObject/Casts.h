// Cast, CastChecked and ExactCast live in Templates/Casts.h.
#pragma once

#include "Templates/Casts.h"
