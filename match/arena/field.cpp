/*
 * Wears a stage down during a match, either by scaling the whole floor or by dropping its parts
 * one after another. Init must come before Reset, since it builds the part list and the connection
 * lists that Reset and the break rely on. While breaking, the timer is cut into equal intervals,
 * and each new one asks selectRandomIndex for a part and starts BreakSequence for it as a
 * coroutine. The list of broken parts is shared by both steps: a part is marked as soon as its
 * sequence starts. Reset stops the sequences and tweens and restores the floor.
 */
#include "match/arena/field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"

namespace {

// The warning colour of a breaking part: red plus grey, brighter than white.
constexpr engine::Color kBreakingColor{1.5f, 0.5f, 0.5f, 2.0f};
// The break sequence colours this many materials of a part.
constexpr int kBlinkingMaterials = 2;

// Each tween is tied to the renderer, which is how Reset can stop the colours with one Kill on it.
// A missing renderer is accepted, and a part with a single material gets a single tween.
void TweenColors(engine::MeshRenderer* renderer, const engine::Color& to, float seconds) {
    if (!renderer)
        return;
    for (int i = 0; i < kBlinkingMaterials && i < renderer->materialCount(); ++i) {
        engine::Material* material = renderer->GetMaterial(i);
        engine::tween::To([material] { return material->color(); },
                          [material](const engine::Color& c) { material->SetColor(c); }, to, seconds)
            .SetTarget(*renderer);
    }
}

}  // namespace

const std::vector<engine::Ref<engine::Transform>>& Field::SpawnPoints() {
    // The flag is set only once a parent exists, so a call made before that returns an empty list
    // and a later call tries again.
    if (!spawnPointsCollected && SpawnPointParent) {
        for (engine::Transform* child : SpawnPointParent->Children())
            spawnPoints.emplace_back(child);
        spawnPointsCollected = true;
    }
    return spawnPoints;
}

std::vector<int> Field::ParseConnection(const std::string& text) {
    std::vector<int> parsed;
    size_t begin = 0;
    // For "1,3" the pieces begin at 0 and 2; the missing second comma then moves begin to 4, past
    // the length of 3, which ends the loop. An empty text gives one empty piece, skipped without a
    // warning.
    while (begin <= text.size()) {
        const size_t comma = std::min(text.find(',', begin), text.size());
        std::string piece = text.substr(begin, comma - begin);
        // A piece of nothing but spaces is erased whole here, because the search returns npos; the
        // next line then works on an empty string.
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        int value = 0;
        const char* last = piece.data() + piece.size();
        // The whole piece must be used up, so "3a" is refused although it starts with a number,
        // and so is a value too large for int. A negative number passes and is dropped later by
        // Init.
        if (auto [ptr, error] = std::from_chars(piece.data(), last, value); error == std::errc() && ptr == last) {
            parsed.push_back(value);
        } else if (!piece.empty()) {
            engine::Log::Warning("Field: the connection \"" + text + "\" has a piece that is not a part index");
        }
        begin = comma + 1;
    }
    return parsed;
}

void Field::Init() {
    BreakableParts.clear();
    if (BreakablePartParent) {
        for (engine::Transform* child : BreakablePartParent->Children())
            BreakableParts.emplace_back(child);
    }
    routines.assign(BreakableParts.size(), engine::RoutineHandle{});
    // Sized by the connection texts, while routines follows the parts. selectRandomIndex draws
    // from this length, which is why UpdateStatusForBreak checks the index against the parts.
    checkList.assign(connectionSource.size(), false);
    connections.clear();
    const int count = static_cast<int>(connectionSource.size());
    for (const std::string& text : connectionSource) {
        std::vector<int> neighbours;
        // An index naming no part would send the search off the list; such an authoring slip is dropped.
        for (int n : ParseConnection(text)) {
            if (n >= 0 && n < count)
                neighbours.push_back(n);
        }
        connections.push_back(std::move(neighbours));
    }
}

// Clears the handles too, so that a second call finds nothing to stop.
void Field::StopBreaking() {
    for (engine::RoutineHandle& routine : routines) {
        if (routine)
            StopCoroutine(routine);
        routine = engine::RoutineHandle{};
    }
}

void Field::Reset() {
    transform().SetLocalScale(engine::Vector3(1));
    const int fieldLayer = engine::LayerMask::NameToLayer(FieldManager::FieldLayerName);
    // Must come before the tweens are killed: a sequence still waiting would otherwise start a new
    // blink or fall on a part already put back.
    StopBreaking();
    for (const auto& partRef : BreakableParts) {
        engine::Transform* part = partRef.Get();
        if (!part)
            continue;
        auto* renderer = part->gameObject().GetComponent<engine::MeshRenderer>();
        // A fall still under way would carry the part off again after it is put back.
        engine::tween::Kill(*part);
        if (renderer)
            engine::tween::Kill(*renderer);
        // Parts of a breaking stage must rest at their parent's origin without rotation, as that
        // is where they return. Other stages keep their authored pose.
        if (isBreak) {
            part->SetLocalPosition(engine::Vector3(0));
            part->SetLocalRotation(engine::math::Identity());
        }
        if (renderer) {
            for (engine::Material* material : renderer->materials())
                material->SetColor(engine::Color::White());
        }
        part->gameObject().SetLayer(fieldLayer);
    }
    timer = 0;
    // A match of 40 seconds with 8 parts gives a break every 5 seconds. FieldManager must have its
    // match length set by now. With no parts the value is 0, which UpdateStatusForBreak takes as
    // nothing to do.
    breakPerTime = BreakableParts.empty()
                       ? 0
                       : FieldManager::Instance().TimeofOnePlay() / static_cast<float>(BreakableParts.size());
    checkList.assign(checkList.size(), false);
    currentIndex = 0;
}

void Field::UpdateStatus() {
    const engine::Vector3 scale = transform().localScale();
    const bool halfOnly = SettingManager::Instance().EnableDailyMission() && ScoreManager::Instance().IsFirstResult();
    // Tested before the step, so the last step may end slightly under the limit.
    if (scale.x < (halfOnly ? HalfShrinkLimit : ShrinkLimit))
        return;
    // The scale loses 1 over a full match: at 40 seconds it gets from 1 to 0.25 in about 30
    // seconds, or to 0.5 in about 20. Height is left alone.
    const float shrink = engine::Time::DeltaTime() / FieldManager::Instance().TimeofOnePlay();
    transform().SetLocalScale(engine::Vector3(scale.x - shrink, scale.y, scale.z - shrink));
}

void Field::UpdateStatusForBreak() {
    timer += engine::Time::DeltaTime();
    if (breakPerTime <= 0)
        return;
    // With a break every 5 seconds, 12 seconds give 2.4, so k is 2.
    const int k = static_cast<int>(std::floor(timer / breakPerTime));
    // With 8 parts k acts only up to 7, so at least one part is left standing when the time is up.
    if (k >= static_cast<int>(BreakableParts.size()))
        return;
    // One break per call even if a long frame skips several intervals; currentIndex then jumps to
    // k and the skipped ones are not made up.
    if (currentIndex < k) {
        const int index = selectRandomIndex(checkList, connections);
        if (index < 0 || index >= static_cast<int>(BreakableParts.size())) {
            engine::Log::Error(NoPartToBreakLog);
            return;
        }
        routines[static_cast<size_t>(index)] = StartCoroutine(BreakSequence(index));
        checkList[static_cast<size_t>(index)] = true;
        // The part leaves the field layer while still blinking, so the ray of
        // FieldManager::GetSafeArea no longer counts it as floor.
        if (engine::Transform* part = BreakableParts[static_cast<size_t>(index)].Get()) {
            part->gameObject().SetLayer(engine::LayerMask::NameToLayer(FieldManager::BreakingLayerName));
        }
    }
    currentIndex = k;
}

// Tries every part once, wrapping round from the random start. Each unmarked candidate is treated
// as gone, and a flood fill from one of its neighbours must then reach all the others. In the
// chain "1", "0,2", "1", removing part 1 starts the fill at 0 and never reaches 2, so it is
// refused; removing part 0 starts at 1, reaches 2 and is accepted.
int Field::selectRandomIndex(const std::vector<bool>& checkList, const std::vector<std::vector<int>>& connections) {
    const int count = static_cast<int>(checkList.size());
    if (count == 0)
        return -1;
    const int start = engine::Random::Range(0, count);
    for (int step = 0; step < count; ++step) {
        const int candidate = (start + step) % count;
        if (checkList[static_cast<size_t>(candidate)])
            continue;
        std::vector<bool> marks = checkList;
        marks[static_cast<size_t>(candidate)] = true;
        std::deque<int> queue;
        if (static_cast<size_t>(candidate) < connections.size()) {
            // One intact neighbour is enough as a start, since a connected floor can be reached
            // from anywhere. The last remaining part has none, but then every mark is already set
            // and it is accepted.
            for (int n : connections[static_cast<size_t>(candidate)]) {
                if (!marks[static_cast<size_t>(n)]) {
                    marks[static_cast<size_t>(n)] = true;
                    queue.push_back(n);
                    break;
                }
            }
        }
        while (!queue.empty()) {
            const int part = queue.front();
            queue.pop_front();
            if (static_cast<size_t>(part) >= connections.size())
                continue;
            for (int n : connections[static_cast<size_t>(part)]) {
                if (!marks[static_cast<size_t>(n)]) {
                    // Marked when queued rather than when taken out, so no part is queued twice
                    // and the fill ends even on rings.
                    marks[static_cast<size_t>(n)] = true;
                    queue.push_back(n);
                }
            }
        }
        bool all = true;
        for (bool mark : marks)
            all = all && mark;
        if (all)
            return candidate;
    }
    return -1;
}

// Four waits of 0.6 seconds and a fall of 4 make 6.4 seconds in all. References are looked up
// again after each wait because the part may have been destroyed meanwhile.
engine::Routine Field::BreakSequence(int index) {
    engine::Ref<engine::Transform> partRef = BreakableParts[static_cast<size_t>(index)];
    engine::Transform* part = partRef.Get();
    if (!part)
        co_return;
    engine::Ref<engine::MeshRenderer> renderer = part->gameObject().GetComponent<engine::MeshRenderer>();
    const engine::Color lastBlink = engine::Color::Lerp(engine::Color::White(), kBreakingColor, LastBlinkShare);

    part->SetLocalPosition(part->localPosition() - engine::Vector3(0, BreakStartDrop, 0));
    TweenColors(renderer.Get(), kBreakingColor, BlinkSeconds);
    co_await engine::Seconds{BlinkSeconds};
    TweenColors(renderer.Get(), engine::Color::White(), BlinkSeconds);
    co_await engine::Seconds{BlinkSeconds};
    TweenColors(renderer.Get(), kBreakingColor, BlinkSeconds);
    co_await engine::Seconds{BlinkSeconds};
    // This tween takes 0.2 seconds but the wait is 0.6, so the colour holds for 0.4 seconds before
    // the fall.
    TweenColors(renderer.Get(), lastBlink, LastBlinkSeconds);
    co_await engine::Seconds{BlinkSeconds};
    if (partRef)
        engine::tween::MoveY(*partRef, FallenHeight, FallSeconds).SetEase(engine::Ease::InQuad);
    co_await engine::Seconds{FallSeconds};
    // Lets StopBreaking pass over a sequence that has run to its end.
    routines[static_cast<size_t>(index)] = engine::RoutineHandle{};
}
