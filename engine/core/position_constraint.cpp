#include "engine/core/position_constraint.h"

#include "engine/core/transform.h"

namespace engine {

void PositionConstraint::Apply() {
    Transform* from = source.Get();
    if (!constraintActive || !from) {
        return;
    }
    transform().SetPosition(from->position() + translationOffset);
}

}  // namespace engine
