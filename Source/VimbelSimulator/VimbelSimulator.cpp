#include "VimbelSimulator.h"

#include "Modules/ModuleManager.h"

// The primary module of a monolithic build: registers the module, names the project and
// routes the process-wide operator new and delete to FMemory.
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, VimbelSimulator, "VimbelSimulator");
