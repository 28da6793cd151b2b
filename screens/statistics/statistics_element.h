#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

// One row of the statistics screen: a label and its value.
class StatisticsElement : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> Key;
    engine::Ref<engine::Text> Value;

    void UpdateStatus(const std::string& key, const std::string& value);
};
