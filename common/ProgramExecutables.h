#pragma once

// Tells the platform layer which executables are the program's own, so that
// a command line or a shortcut naming one of them runs the one built beside
// the running program while it is not installed.
void RegisterProgramExecutables();
