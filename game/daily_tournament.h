#pragma once

// The daily tournament with its authored prize skins, in the order they are given.
void BuildTournamentManager();
