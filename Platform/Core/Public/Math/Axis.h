// The three axes of a matrix or transform, for GetScaledAxis / GetUnitAxis.
// None is never a valid axis for those calls; they log and answer a zero vector.
#pragma once

namespace EAxis
{
    enum Type
    {
        None,
        X,
        Y,
        Z,
    };
}
