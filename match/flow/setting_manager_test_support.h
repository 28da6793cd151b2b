#pragma once

// For tests: writes a tuning value by its remote-configuration key, as an activated fetch would. Header only.

#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "match/flow/setting_manager.h"

template <typename T>
void SetTuningValue(SettingManager& settings, std::string_view key, T value) {
    bool found = false;
    auto write = [&](const auto& row) {
        if (row.key == key) {
            auto& field = settings.*(row.member);
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            found = true;
        }
    };
    std::apply([&](const auto&... row) { (write(row), ...); }, SettingManager::RemoteConfigValues());
    if (!found) {
        throw std::invalid_argument("no tuning value is bound to " + std::string(key));
    }
}
