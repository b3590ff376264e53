// The game's reflected enums and the one match-over test every class shares.
#pragma once

#include "CoreMinimal.h"

#include "VimbelTypes.generated.h"

UENUM(BlueprintType)
enum class EMosquitoState : uint8
{
    Flying,
    Landed,
    Feeding,
    Escaping,
    Won,
    Lost
};

UENUM(BlueprintType)
enum class ESleeperDefense : uint8
{
    Idle,
    Warning,
    Swat
};

namespace Vimbel
{
    // Won and Lost are final: the match is over.
    constexpr bool IsMatchOver(EMosquitoState State)
    {
        return State == EMosquitoState::Won || State == EMosquitoState::Lost;
    }
} // namespace Vimbel
