using UnrealBuildTool;

public class VimbelSimulator : ModuleRules
{
	public VimbelSimulator(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "InputCore", "EnhancedInput" });

		// The stream session host listens to the plug-in's connection events.
		PrivateDependencyModuleNames.AddRange(new string[] { "PixelStreaming2" });
	}
}
