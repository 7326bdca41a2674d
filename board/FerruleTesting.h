#pragma once
// Hooks for tests that link ferrule's objects into their own program. Not exported from the library.
#include "board/Ferrule.h"

namespace board {

// The instance behind the C functions.
Ferrule& LibraryInstance();
// Starts the C functions afresh, as if the library had just been loaded, on the given port (null: the one
// the environment names).
void RestartLibrary(platform::ParallelPort* port);

}  // namespace board
