# The game module and the game executable.
vimbel_module(NAME VimbelSimulator DIR Source/VimbelSimulator REFLECTED PACKAGE /Script/VimbelSimulator
    DEPS Core CoreUObject Engine InputCore EnhancedInput PixelStreaming2)
# The sponsor's page and its short form are values of the build (top CMakeLists.txt).
target_compile_definitions(VimbelSimulator PRIVATE
    VIMBEL_SPONSOR_URL="${VIMBEL_SPONSOR_URL}"
    VIMBEL_SPONSOR_URL_SHORT="${VIMBEL_SPONSOR_URL_SHORT}")
