#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "screens/statistics/statistics_element.h"

// The statistics screen: the player's rank and lifetime statistics, one row each, read from the score keeper every
// time the screen opens. Its panel slides in from the right while the state StatisticsUI is current and out when it
// ends; both back controls return to the title.
class StatisticsUI : public engine::Component {
public:
    // The panel's local x while shown and while hidden, in canvas units, and the time of a slide.
    static constexpr float ShownX = 0.0f;
    static constexpr float HiddenX = 800.0f;
    static constexpr float MoveSeconds = 0.5f;

    // One row: the text key of its label, its value as text, and its element on screen.
    class elementData {
    public:
        elementData(std::string langKey, std::function<std::string()> getValue,
                    engine::Ref<StatisticsElement> uiInstance)
            : langKey(std::move(langKey)), getValue(std::move(getValue)), uiInstance(std::move(uiInstance)) {}

        std::string langKey;
        std::function<std::string()> getValue;
        engine::Ref<StatisticsElement> uiInstance;
    };

    // Authored.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Button> BackButtonPanel;
    engine::Ref<engine::Transform> Base;
    engine::Prefab elementTemplate;
    engine::Ref<engine::Transform> elementBase;

    const std::vector<elementData>& Elements() const { return elements; }

    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();
    void AddElement(std::string langKey, std::function<std::string()> getValue);
    void Refresh();

    std::vector<elementData> elements;
    engine::rx::CompositeDisposable subscriptions;
};
