#pragma once

// The mission manager with its three slots and the authored missions: the random pool and the first days' lists.
void BuildMissionManager();
