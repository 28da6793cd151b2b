#include "engine/core/transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/scene.h"

namespace engine {
namespace {
uint64_t globalStamp = 1;
}

Transform::~Transform() = default;

void Transform::MarkChanged() {
    changeStamp = ++globalStamp;
    OnTransformChanged();
}

uint64_t Transform::LatestChangeStamp() {
    return globalStamp;
}

uint64_t Transform::ChangeStamp() const {
    uint64_t stamp = changeStamp;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) {
        stamp = std::max(stamp, t->changeStamp);
    }
    return stamp;
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPos = value;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRot = glm::normalize(value);
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScl = value;
    MarkChanged();
}

Matrix4 Transform::localToWorldMatrix() const {
    // Kept until this transform or an ancestor changes.
    const uint64_t stamp = ChangeStamp();
    if (stamp != worldMatrixStamp) {
        Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot) *
                        glm::scale(Matrix4(1.0f), localScl);
        worldMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldMatrixStamp = stamp;
    }
    return worldMatrix;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // Kept as the world matrix is: placing children by world position asks for it again and again.
    const uint64_t stamp = ChangeStamp();
    if (stamp != worldInverseStamp) {
        worldInverse = glm::inverse(localToWorldMatrix());
        worldInverseStamp = stamp;
    }
    return worldInverse;
}

Vector3 Transform::position() const {
    return parentTransform ? Vector3(parentTransform->localToWorldMatrix() * Vector4(localPos, 1.0f)) : localPos;
}

void Transform::SetPosition(const Vector3& value) {
    localPos = parentTransform ? Vector3(parentTransform->worldToLocalMatrix() * Vector4(value, 1.0f)) : value;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    if (!parentTransform) {
        return localRot;
    }
    const uint64_t stamp = ChangeStamp();
    if (stamp != worldRotationStamp) {
        worldRotation = glm::normalize(parentTransform->rotation() * localRot);
        worldRotationStamp = stamp;
    }
    return worldRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    localRot = parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * value) : glm::normalize(value);
    MarkChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::lossyScale() const { return parentTransform ? parentTransform->lossyScale() * localScl : localScl; }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return Vector3(localToWorldMatrix() * Vector4(vector, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRot * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = math::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRot * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    if (glm::length(direction) > 1e-6f) {
        SetRotation(math::LookRotation(direction, worldUp));
    }
}

void Transform::DetachFromParent() {
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parentTransform = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) {
        return;
    }
    for (Transform* t = newParent; t; t = t->parentTransform) {
        if (t == this) {
            return;  // a transform cannot become its own ancestor
        }
    }
    bool wasActive = gameObject().activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene& scene = gameObject().scene();
    if (parentTransform) {
        DetachFromParent();
    } else {
        scene.RemoveRoot(*this);
    }
    parentTransform = newParent;
    GameObject::StructureChanged();
    if (newParent) {
        newParent->children.push_back(this);
    } else {
        scene.AddRoot(*this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        localScl = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    MarkChanged();
    bool nowActive = gameObject().activeInHierarchy();
    if (wasActive != nowActive) {
        gameObject().PropagateActivity(nowActive);
    }
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        return gameObject().scene().RootIndexOf(*this);
    }
    auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) {
        gameObject().scene().SetRootIndex(*this, index);
        MarkChanged();
        return;
    }
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    MarkChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) {
        t = t->parentTransform;
    }
    return t;
}

}  // namespace engine
