#pragma once

#include "engine/core/component.h"

// Put on an object to learn when it goes: its destruction is logged as an error, naming the object.
class FindDestroy : public engine::Component {
  public:
    void OnDestroy() override;
};
