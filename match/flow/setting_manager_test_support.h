#pragma once

// For tests: writes a tuning value by its remote-configuration key, as an activated fetch would. Header only.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "match/flow/setting_manager.h"

template <typename T>
void SetTuningValue(SettingManager& settings, std::string_view key, T value) {
    for (const SettingManager::BoundMember& member : SettingManager::BoundMembers()) {
        if (key == member.key) {
            std::visit(
                [&](auto field) {
                    using Field = std::remove_reference_t<decltype(settings.*field)>;
                    settings.*field = static_cast<Field>(value);
                },
                member.field);
            return;
        }
    }
    throw std::invalid_argument("no tuning value is bound to " + std::string(key));
}
