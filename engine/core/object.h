#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every reference to it; emptied when the object is destroyed.
struct ObjectHandle {
    Object* target = nullptr;
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }
    // True once Destroy has been asked for, even before the end of the frame takes it away.
    bool IsDestroying() const { return destroying; }

protected:
    friend class Scene;
    // Called when the object is really destroyed: references to it read as empty from then on.
    void Invalidate() { handle->target = nullptr; }

    std::shared_ptr<ObjectHandle> handle;
    uint64_t instanceId;
    bool destroying = false;
};

// A reference to an object or component that reads as empty once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
    Ref(U* target) : ptr(target), handle(target ? target->Handle() : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
    Ref(U& target) : Ref(&target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr(other.Get()), handle(other.HandleOf()) {}
    // For references kept through an interface that is not itself an engine object.
    Ref(T* target, std::shared_ptr<ObjectHandle> owner) : ptr(target), handle(std::move(owner)) {}

    T* Get() const { return handle && handle->target ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr = nullptr;
        handle.reset();
    }
    const std::shared_ptr<ObjectHandle>& HandleOf() const { return handle; }

private:
    T* ptr = nullptr;
    std::shared_ptr<ObjectHandle> handle;
};

// Whether an object pointer still names a live object (not destroyed, destruction not asked for).
inline bool IsAlive(const Object* object) { return object && object->Handle()->target && !object->IsDestroying(); }

}  // namespace engine
