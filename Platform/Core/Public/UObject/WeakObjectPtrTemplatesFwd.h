// Forward declaration of the engine's weak object pointer, so that Core's delegates
// and timers can hold engine objects weakly without depending on CoreUObject.
// Whoever binds an engine object includes the full definition (CoreUObject).
#pragma once

template <typename T>
class TWeakObjectPtr;
