#include "GameFramework/Info.h"

AInfo::AInfo() {}
