using UnrealBuildTool;
using System.Collections.Generic;

public class VimbelSimulatorEditorTarget : TargetRules
{
	public VimbelSimulatorEditorTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Editor;
		DefaultBuildSettings = BuildSettingsVersion.Latest;
		IncludeOrderVersion = EngineIncludeOrderVersion.Latest;
		ExtraModuleNames.Add("VimbelSimulator");
	}
}
