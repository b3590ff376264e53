// A stand-in for an engine object with a weak pointer of its own, so that Core's weak
// bindings (BindUObject, AddUObject, BindWeakLambda, timers on an object) can be tested
// without CoreUObject: marking the object gone is what garbage collection would do.
#pragma once

#include "CoreTypes.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

struct FFakeEngineObject
{
    bool bAlive = true;
    int32 Calls = 0;
    int32 LastValue = 0;

    void Ping() { ++Calls; }
    void Take(int32 Value)
    {
        ++Calls;
        LastValue = Value;
    }
    int32 Twice(int32 Value) const { return 2 * Value; }
};

template <>
class TWeakObjectPtr<FFakeEngineObject>
{
public:
    TWeakObjectPtr(FFakeEngineObject* InObject) : Object(InObject) {}
    FFakeEngineObject* Get() const { return Object && Object->bAlive ? Object : nullptr; }
    bool IsValid() const { return Get() != nullptr; }

private:
    FFakeEngineObject* Object;
};
