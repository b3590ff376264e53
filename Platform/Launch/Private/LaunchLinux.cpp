/*
 * Process entry point; the result of Run becomes the exit code.
 */
#include "LaunchEngineLoop.h"

int main(int ArgC, char** ArgV)
{
    FEngineLoop EngineLoop;
    return EngineLoop.Run(ArgC, ArgV);
}
