#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "framework/core/singleton_behaviour.h"
#include "screens/widgets/dot_image.h"

// The page-indicator dots of a paging screen, shown only in the level layout.
class TabDot : public SingletonBehaviour<TabDot> {
  public:
    engine::Prefab DotTemplate;  // authored: builds one DotImage
    std::vector<engine::Ref<DotImage>> dotList;

    void Start() override;
    // Makes count new dots under this object (the old list is forgotten, not destroyed).
    void Prepare(int count);
    // Selects the dot at index, unselects every other.
    void UpdateState(int index);
};
