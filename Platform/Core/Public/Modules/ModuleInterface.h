// IModuleInterface: the object a module gives the module manager. StartupModule runs
// when the module is loaded, ShutdownModule before it is unloaded; both run on the
// game thread. FDefaultModuleImpl does nothing; FDefaultGameModuleImpl is the same
// for a game module.
#pragma once

#include "CoreTypes.h"

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;

    virtual void StartupModule() {}
    virtual void PreUnloadCallback() {}
    virtual void PostLoadCallback() {}
    virtual void ShutdownModule() {}
    virtual bool SupportsDynamicReloading() { return true; }
    virtual bool SupportsAutomaticShutdown() { return true; }
    virtual bool IsGameModule() const { return false; }
};

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};
