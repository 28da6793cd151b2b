#include "screens/widgets/button_tab_controller.h"

#include <string>

#include "engine/log/log.h"

int ButtonTabController::ValueOf(size_t position) const {
    if (CustomDefault) {
        if (position < CustomDefault->size()) {
            return (*CustomDefault)[position];
        }
        // Fewer values than tabs: the rest keep their position as value rather than reading past the list.
        engine::Log::Warning("ButtonTabController: no value for tab " + std::to_string(position) +
                             "; it takes its position");
    }
    return static_cast<int>(position);
}

void ButtonTabController::Init(engine::rx::ReactiveProperty<int>& setting, std::optional<std::vector<int>> values) {
    CustomDefault = std::move(values);
    for (size_t k = 0; k < buttons.size(); ++k) {
        EffectButtonToggle* toggle = buttons[k].Get();
        if (!toggle) {
            continue;
        }
        const int value = ValueOf(k);
        engine::Ref<EffectButtonToggle> tab(toggle);
        engine::Ref<ButtonTabController> self(this);
        toggle->onClick.AddListener([self, &setting, value, tab] {
            setting.SetValue(value);
            if (self && tab) {
                self->ChangeState(*tab);
            }
        });
        if (setting.Value() == value) {
            ChangeState(*toggle);
        }
    }
}

void ButtonTabController::ChangeState(EffectButtonToggle& toggle) {
    for (const auto& button : buttons) {
        if (EffectButtonToggle* b = button.Get()) {
            b->ChangeContents(false);
        }
    }
    toggle.ChangeContents(true);
}

void ButtonTabController::UpdateValue(int value) {
    for (size_t k = 0; k < buttons.size(); ++k) {
        if (EffectButtonToggle* toggle = buttons[k].Get(); toggle && ValueOf(k) == value) {
            ChangeState(*toggle);
        }
    }
}
