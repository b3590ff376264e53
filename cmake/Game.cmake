# The game module and the game executable.
