#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/text.h"

class BallHolderController;

// The screen of the matching state: with its remote switch on it shows the human and then each bot joining the
// match one by one, in tiles with their rank icons and characters, and then moves on to the countdown; with the
// switch off it moves on two frames after matching starts.
class MatchingUI : public engine::Component {
  public:
    // After the last tile the countdown follows this many seconds later.
    static constexpr float SecondsAfterLastTile = 1.3f;

    // Authored.
    engine::Ref<BallHolderController> Player;
    engine::Ref<engine::Transform> matchingPlayersBase;
    engine::Prefab matchingPlayerObj;
    engine::Ref<engine::Transform> joinedPlayerNameBase;
    engine::Prefab joinedPlayerNameText;
    engine::Ref<engine::Text> textMatching;

    const std::vector<engine::Ref<engine::Transform>>& Tiles() const { return matchingPlayerUIs; }
    const std::vector<engine::Ref<engine::Text>>& NameLines() const { return joinedPlayerNames; }

    void Start() override;
    void OnDestroy() override;

  private:
    void EnsureTiles(int playerNum);
    void AddPlayer(BallHolderController& character);
    void RevealTile(int index, float fromHeight);
    engine::Routine Reveal();

    std::vector<engine::Ref<engine::Transform>> matchingPlayerUIs;
    std::vector<engine::Ref<engine::Text>> joinedPlayerNames;
    int joinedIndex = 0;
    engine::rx::CompositeDisposable subscriptions;
};
