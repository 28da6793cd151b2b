#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// The steering input of a character: the body reads its direction every physics step and stands still while it is
// locked. The human's swipe and the bots' behaviour write it, so the body never knows who drives it.
class ISnowBallInput : public engine::Component {
  public:
    // World space: x sideways, z forward on the arena; never longer than 1.
    const engine::Vector3& Direction() const { return direction; }
    // A vector longer than 1 is shortened to length 1, keeping its heading.
    void SetDirection(const engine::Vector3& value);

    bool IsLocked() const { return isLocked; }
    void SetLocked(bool value) { isLocked = value; }

    void Reset() { direction = engine::Vector3(0); }

  private:
    engine::Vector3 direction{0};
    bool isLocked = false;
};
