#pragma once

// The debug log board: its own canvas over every screen, on the object of the board's singleton, which the start-up
// hook made before the scene was built. It stays for the run in development builds only.
void BuildDebugBoard();
