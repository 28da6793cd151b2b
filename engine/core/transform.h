#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, relative to its parent.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    bool IsBehaviour() const override { return false; }

    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRot); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    // The world scale, ignoring the skew a rotated parent with a non-uniform scale would add.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }
    void SetForward(const Vector3& direction) { SetRotation(math::LookRotation(direction)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = math::kUp);

    Transform* parent() const { return parentTransform; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by a path of names ("Panel/Button"), or none.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* root();

    // Grows whenever this transform or an ancestor changes; the physics uses it to notice moves.
    uint64_t ChangeStamp() const;
    // Grows whenever this transform's own position, rotation, scale or parent change, whatever its ancestors do.
    uint64_t LocalChangeStamp() const { return changeStamp; }
    // The stamp of the transform that changed last, anywhere: unchanged means no transform has moved since.
    static uint64_t LatestChangeStamp();

protected:
    // Lets derived transforms (UI rectangles) react to a new parent or a changed local value.
    virtual void OnTransformChanged() {}
    void MarkChanged();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    Vector3 localPos{0};
    Quaternion localRot{1, 0, 0, 0};
    Vector3 localScl{1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    uint64_t changeStamp = 0;
    // The world matrix, its inverse and the world rotation as last computed, and the change stamps they were
    // computed at.
    mutable Matrix4 worldMatrix{1.0f};
    mutable uint64_t worldMatrixStamp = ~uint64_t{0};
    mutable Matrix4 worldInverse{1.0f};
    mutable uint64_t worldInverseStamp = ~uint64_t{0};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    mutable uint64_t worldRotationStamp = ~uint64_t{0};
};

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace engine
