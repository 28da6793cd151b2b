/*
 * Queues achievements and shows the skin each one unlocks, one at a time, in a sliding popup.
 * OpenAchievePopup adds to the queue and starts the Display coroutine only while the popup is
 * hidden; a running Display picks up later entries by itself. Display hides the popup once the
 * queue is empty, which makes it ready to be opened again. Separately, the state events raise and
 * restore the sorting order of the parent's canvas around Result.
 */
#include "screens/popups/active_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "progression/skins/skin_data.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"

namespace {

// A new instance of the model of the skin that the achievement unlocks, under parent; none when the character
// group has no such skin or the skin no model. The skin screen's entry for that skin shows the same model.
Model* SkinModelOf(const ActivePopup::Achievement& achievement, engine::Transform& parent) {
    Corvane::User::Skin* skin =
        SkinManagerExtensions::GetSkinFromAchievement(Corvane::User::SkinManager::Instance(), achievement);
    // Both the skin and its data object may be absent, so each is tested before the template is
    // read.
    if (!skin || !skin->Obj)
        return nullptr;
    return SkinData::Instantiate(skin->Obj->GetSkinTemplate(), &parent);
}

}  // namespace

void ActivePopup::Start() {
    // Remembered before any slide moves the popup; the slides in Display take their targets from
    // this position.
    defPos = transform().localPosition();
    gameObject().SetActive(false);
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        if (textHeader)
            textHeader->SetText(LangLocalizer::Loc("popup.skin.header"));
    });
    if (engine::Transform* parent = transform().parent()) {
        if (engine::Canvas* found = parent->gameObject().GetComponent<engine::Canvas>()) {
            canvas = engine::Ref<engine::Canvas>(found);
            // Kept so that the end of Result can put back the order the scene was set up with.
            defaultSortingOrder = found->sortingOrder;
        }
    }
    StateManager::Result.OnStart()
        .Subscribe([this] {
            if (canvas)
                canvas->sortingOrder = ResultSortingOrder;
        })
        .AddTo(subscriptions);
    StateManager::Result.OnEnd()
        .Subscribe([this] {
            if (canvas)
                canvas->sortingOrder = defaultSortingOrder;
        })
        .AddTo(subscriptions);
}

void ActivePopup::OnDestroy() {
    subscriptions.Dispose();
}

void ActivePopup::Update() {
    if (backLightTransform) {
        backLightTransform->Rotate({0, 0, LightDegreesPerSecond * engine::Time::DeltaTime()});
    }
}

void ActivePopup::OpenAchievePopup(const Achievement& achievement) {
    engine::Log::Info("AddToPopup : " + achievement.Key());
    reservedQueue.push_back(achievement);
    // An active popup already has a Display loop running, so a second one must not start; the new
    // entry just waits in the queue. While the component is disabled, entries are queued without
    // opening anything.
    if (enabled() && !gameObject().activeInHierarchy() && !reservedQueue.empty()) {
        gameObject().SetActive(true);
        StartCoroutine(Display());
        engine::Log::Info(achievement.Description());
        OnAchivementUnlock.Invoke();
    }
}

engine::Routine ActivePopup::Display() {
    while (!reservedQueue.empty()) {
        // Copied, not referenced, because pop_front destroys the element.
        const Achievement achievement = reservedQueue.front();
        reservedQueue.pop_front();
        Model* skin = skinAnchor ? SkinModelOf(achievement, *skinAnchor) : nullptr;
        // Skips the entry without waiting, so it takes up no display time: with Seal, Yeti, Ghost
        // and Penguin queued, Penguin follows Seal directly after 2 s.
        if (!skin)
            continue;

        engine::GameObject& shown = skin->gameObject();
        shown.transform().SetLocalPosition(ModelPosition);
        shown.transform().SetLocalEulerAngles(ModelEulerAngles);
        shown.transform().SetLocalScale(engine::Vector3(ModelScale));
        shown.SetActive(true);
        // Held as a Ref because the model could be destroyed during the wait below; it is looked
        // up again before being destroyed here.
        model = engine::Ref<engine::GameObject>(&shown);

        engine::Transform& popup = transform();
        engine::Vector3 at = popup.localPosition();
        // 300 x 0.14 puts the start 42 units to the left: a popup standing at x = 150 begins at
        // 108 and springs back to 150.
        at.x -= SlideWidth * SlideInShare;
        popup.SetLocalPosition(at);
        engine::tween::LocalMoveX(popup, defPos.x, SlideInSeconds).SetEase(engine::Ease::OutElastic);
        engine::tween::LocalMoveX(popup, defPos.x - SlideWidth, SlideOutSeconds)
            .SetEase(engine::Ease::InBack)
            .SetDelay(SlideOutDelaySeconds);
        co_await engine::Seconds{ShowSeconds};
        if (engine::GameObject* live = model.Get())
            engine::Destroy(live);
        model = {};
    }
    // Being inactive is also the idle mark that OpenAchievePopup tests, so this comes only after
    // the queue has run dry.
    gameObject().SetActive(false);
}
