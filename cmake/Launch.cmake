# With the renderer built, the launcher shows the game (in a window or offscreen).
if(TARGET ApplicationCore)
    target_link_libraries(Launch PUBLIC ApplicationCore)
    target_compile_definitions(Launch PRIVATE WITH_VIMBEL_RENDERER=1)
endif()

# The game executable: the launcher's main, every platform module and the game module.
# Its target is VimbelSimulatorGame because the game module's library owns the name
# VimbelSimulator; the file is build/Binaries/VimbelSimulator.
add_executable(VimbelSimulatorGame "${CMAKE_SOURCE_DIR}/Platform/Launch/Private/LaunchLinux.cpp")
target_compile_options(VimbelSimulatorGame PRIVATE ${VIMBEL_WARNINGS})
vimbel_link_modules(VimbelSimulatorGame)
set_target_properties(VimbelSimulatorGame PROPERTIES
    OUTPUT_NAME VimbelSimulator
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Binaries")
