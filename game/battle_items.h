#pragma once

// The spawner of the pick-up items, with the items it picks from and the shield it hands out.
void BuildBattleItems();
