/*
 * Fills one tile and one name line per player when matching starts, reveals them at random
 * intervals and then shifts to the countdown. The state's start handler shows the screen and
 * rewinds the slot index; a second handler, two frames later, fills the slots and starts the
 * reveal routine. Tiles and name lines sit in two parallel lists that share an index and are
 * reused from match to match.
 */
#include "screens/ingame/matching_ui.h"

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/rank/rank_icons.h"

namespace {

using engine::Vector3;

// With the display off, the countdown follows this many frames after matching starts.
constexpr int kFramesWithoutDisplay = 2;
// A character in its tile, in the tile's units.
constexpr Vector3 kBodyInTile{0, 60, -50};
// Same pitch for both, with yaw and roll mirrored, so the human and the bots are turned opposite
// ways.
constexpr Vector3 kHumanInTile{10, 150, -5};  // degrees
constexpr Vector3 kBotInTile{10, -150, 5};
constexpr float kBodyScaleInTile = 40;
// A tile grows to its height in 0.2 s; the pause before the next is r * r * 1.4 + 0.01 s for r uniform in [0, 1].
constexpr float kRevealSeconds = 0.2f;
constexpr float kJoinPause = 1.4f;
constexpr float kJoinPauseLeast = 0.01f;

// The bots of the match as the match rules made them; none without match rules.
std::vector<BallHolderController*> ActiveEnemies() {
    std::vector<BallHolderController*> bots;
    if (!GameRuleController::IsInstantiated())
        return bots;
    // Empty references are skipped, so the result can be shorter than the rules' own list.
    for (const auto& ref : GameRuleController::Instance().ActiveEnemies()) {
        if (BallHolderController* bot = ref.Get())
            bots.push_back(bot);
    }
    return bots;
}
int PlayerNum() {
    // Without match rules the human is alone and counts as one.
    return GameRuleController::IsInstantiated() ? GameRuleController::Instance().PlayerNum() : 1;
}

// The first image among a tile's children.
engine::Image* FirstImageBelow(engine::Transform& tile) {
    // Looks at direct children only; an image on the tile itself or deeper down is not found.
    for (engine::Transform* child : tile.Children()) {
        if (auto* image = child->gameObject().GetComponent<engine::Image>())
            return image;
    }
    return nullptr;
}

}  // namespace

void MatchingUI::Start() {
    gameObject().SetActive(false);
    auto applyTitle = [this] {
        if (textMatching)
            textMatching->SetText(LangLocalizer::Loc("matching.title"));
    };
    // The listener covers later language changes; the direct call below sets the first title.
    LangLocalizer::AddActiveChangeListener(*this, applyTitle);
    applyTitle();
    EnsureTiles(PlayerNum());

    // Rewinding the index lets each shown match fill the tiles from the first one again.
    StateManager::Matching.OnStart()
        .Subscribe([this] {
            const bool on = SettingManager::Instance().EnableMatchingUI();
            if (on)
                joinedIndex = 0;
            gameObject().SetActive(on);
        })
        .AddTo(subscriptions);
    StateManager::Matching.OnStart()
        .DelayFrame(kFramesWithoutDisplay)
        .Subscribe([this] {
            // The state may have changed during the two frames; going on would then pull the game
            // into the countdown from elsewhere.
            if (!StateManager::Instance().NowStateIs(StateManager::Matching))
                return;
            if (!SettingManager::Instance().EnableMatchingUI()) {
                StateManager::Instance().ShiftTo(StateManager::CountDown);
                return;
            }
            // A later match may have more players than the first: every player gets a tile.
            const std::vector<BallHolderController*> enemies = ActiveEnemies();
            // One more than the bots, for the human: 5 bots need 6 tiles.
            EnsureTiles(static_cast<int>(enemies.size()) + 1);
            // The human is added before the bots and so takes the first tile, which is revealed
            // without a pause.
            if (BallHolderController* human = Player.Get())
                AddPlayer(*human);
            for (BallHolderController* bot : enemies)
                AddPlayer(*bot);
            StartCoroutine(Reveal());
        })
        .AddTo(subscriptions);
    StateManager::Matching.OnEnd().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
}

void MatchingUI::OnDestroy() {
    // The handlers capture this component while the state streams are static, so they must be cut
    // off before it goes away.
    subscriptions.Dispose();
}

// Only ever adds: with 4 slots and 6 players it runs twice, and with 6 slots and 4 players not at
// all.
void MatchingUI::EnsureTiles(int playerNum) {
    while (static_cast<int>(matchingPlayerUIs.size()) < playerNum) {
        engine::Transform* tile = nullptr;
        if (matchingPlayerObj) {
            tile = &engine::Instantiate(matchingPlayerObj, matchingPlayersBase.Get()).transform();
            tile->gameObject().SetActive(false);
        }
        engine::Text* line = nullptr;
        if (joinedPlayerNameText) {
            engine::GameObject& object = engine::Instantiate(joinedPlayerNameText, joinedPlayerNameBase.Get());
            line = object.GetComponent<engine::Text>();
            object.SetActive(false);
        }
        // Both lists grow on every pass, even with a null entry when a prefab is not set. That
        // keeps their indexes aligned and lets the loop end.
        matchingPlayerUIs.emplace_back(tile);
        joinedPlayerNames.emplace_back(line);
    }
}

// Puts a character into the next free slot; once the slots are used up, further characters are
// ignored.
void MatchingUI::AddPlayer(BallHolderController& character) {
    if (joinedIndex >= static_cast<int>(matchingPlayerUIs.size()))
        return;
    if (engine::Transform* tile = matchingPlayerUIs[static_cast<size_t>(joinedIndex)].Get()) {
        if (engine::Image* icon = FirstImageBelow(*tile)) {
            icon->SetSprite(RankIcons::Instance().GetImageFromIdx(character.Rank));
        }
        // The match character itself is moved under the tile, not a copy, so its local position,
        // rotation and scale are all set anew for the tile's units.
        engine::Transform& body = character.transform();
        body.SetParent(tile, false);
        body.SetLocalPosition(kBodyInTile);
        body.SetLocalEulerAngles(character.IsPlayer() ? kHumanInTile : kBotInTile);
        body.SetLocalScale(Vector3(kBodyScaleInTile));
        character.gameObject().SetActive(true);
        // Squashed almost flat until the reveal gives the tile its height.
        tile->SetLocalScale({1, 0.001f, 0.001f});
    }
    if (engine::Text* line = joinedPlayerNames[static_cast<size_t>(joinedIndex)].Get()) {
        line->SetText(LangLocalizer::Loc("matching.joined", character.PlayerName));
        // A line reused from an earlier match may still be visible, so it is hidden until its
        // turn.
        line->gameObject().SetActive(false);
    }
    // Advances even if the slot had no tile or line, so each character keeps its own index.
    ++joinedIndex;
}

// Grows a tile from the given height to full height and shows its name line at once. OutBack
// overshoots slightly before settling at 1.
void MatchingUI::RevealTile(int index, float fromHeight) {
    if (engine::Transform* tile = matchingPlayerUIs[static_cast<size_t>(index)].Get()) {
        tile->SetLocalScale({1, fromHeight, 0.4f});
        engine::tween::ScaleY(*tile, 1, kRevealSeconds).SetEase(engine::Ease::OutBack);
        tile->gameObject().SetActive(true);
    }
    if (engine::Text* line = joinedPlayerNames[static_cast<size_t>(index)].Get())
        line->gameObject().SetActive(true);
}

engine::Routine MatchingUI::Reveal() {
    co_await engine::EndOfFrame{};
    const int tiles = static_cast<int>(matchingPlayerUIs.size());
    if (tiles > 0)
        RevealTile(0, 0);
    for (int i = 1; i < tiles; ++i) {
        const float r = engine::Random::Value();
        // Squaring r favours short pauses: r = 0.5 waits 0.36 s, r = 1 waits 1.41 s. The pause
        // counts from the start of the previous tile's growth, so one below 0.2 s overlaps it.
        co_await engine::Seconds{r * r * kJoinPause + kJoinPauseLeast};
        RevealTile(i, 0.001f);
    }
    // Also counted from the start of the last tile's growth, which leaves about 1.1 s with every
    // tile at full height.
    co_await engine::Seconds{SecondsAfterLastTile};
    // Leaving the matching state also hides this screen, through the end handler set up in Start.
    StateManager::Instance().ShiftTo(StateManager::CountDown);
}
