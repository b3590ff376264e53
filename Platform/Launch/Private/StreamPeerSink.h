// Where the input script's "peer join|leave <id>" lines go: the stream plug-in's peer
// events, raised as if a remote player had connected or left.
#pragma once

#include "CoreMinimal.h"

void DeliverStreamPeerEvent(const FString& PlayerId, bool bJoined);
