#pragma once

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/observable.h"

namespace engine::rx {

namespace detail {

// Equality for "did the value change": NaN equals NaN, so setting NaN twice is no change.
template <typename T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

template <typename T>
class PropertyCore final : public ObserverList<T> {
public:
    explicit PropertyCore(T initial) : value(std::move(initial)) {}

    // The new subscriber joins first, then hears the current value at once (alone, as a notification of its own),
    // so a change it makes in that call reaches it, nested, like any other subscriber.
    Disposable Subscribe(Observer<T> observer) override {
        auto slot = this->Add(std::move(observer));
        if (!slot) {
            return Disposable();
        }
        const T current = value;
        this->NotifyOne(*slot, current);
        return Disposable(std::move(slot));
    }

    T value;
};

}  // namespace detail

// A value that can be watched. A new subscriber hears the current value at once; later subscribers hear each set
// that changes the value (by ==), and every SetValueAndForceNotify. Delivery follows Subject's rules (order,
// subscribing and disposing during a notification, nested notification on a set from inside a subscriber); a
// nested set is delivered before the outer notification goes on with the value it carries.
// An identity like Subject: no copies, no moves. Main thread only.
template <typename T>
class ReactiveProperty : public detail::ObservableOperators<ReactiveProperty<T>, T> {
public:
    using ValueType = T;

    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : core(std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    ~ReactiveProperty() { core->Close(); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return core->value; }

    // Notifies only when the value changes.
    void SetValue(T value) {
        if (detail::SameValue(core->value, value)) {
            return;
        }
        core->value = value;
        core->Notify(value);
    }

    void SetValueAndForceNotify(T value) {
        core->value = value;
        core->Notify(value);
    }

    bool HasObservers() const { return core->HasObservers(); }

    // Subscribers through this handle hear the current value at once too.
    Observable<T> AsObservable() const { return Observable<T>(core); }

private:
    std::shared_ptr<detail::PropertyCore<T>> core;
};

}  // namespace engine::rx
