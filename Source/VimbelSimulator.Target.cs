using UnrealBuildTool;
using System.Collections.Generic;

public class VimbelSimulatorTarget : TargetRules
{
	public VimbelSimulatorTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Game;
		DefaultBuildSettings = BuildSettingsVersion.Latest;
		IncludeOrderVersion = EngineIncludeOrderVersion.Latest;
		ExtraModuleNames.Add("VimbelSimulator");
	}
}
