#pragma once

#include <memory>
#include <type_traits>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace engine::rx {

// A stream the owner pushes values into. Delivery is synchronous, on the calling thread, and follows these rules:
// - subscribers are called in the order they subscribed;
// - a subscriber added while a notification runs is not called by that notification, only by later ones;
// - a subscriber disposed while a notification runs gets no further call, not even from the running notification
//   when it has not been reached yet;
// - OnNext called from inside a subscriber is delivered at once, nested, to the current subscribers; the outer
//   notification then goes on with its own value;
// - OnNext allocates nothing when no subscription changed;
// - destroying the subject ends its subscriptions without a call; their handles stay safe to dispose.
// A subject is an identity: it cannot be copied or moved (subscribers hold on to it). Main thread only.
template <typename T>
class Subject : public detail::ObservableOperators<Subject<T>, T> {
public:
    using ValueType = T;

    Subject() : core(std::make_shared<detail::ObserverList<T>>()) {}
    ~Subject() { core->Close(); }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { core->Notify(value); }
    void OnNext()
        requires std::is_same_v<T, Unit>
    {
        core->Notify(Unit{});
    }
    // Ends the stream: each subscriber hears the end in order and is unsubscribed; later values are dropped and a
    // later subscriber hears the end at once.
    void OnCompleted() { core->Complete(); }

    bool HasObservers() const { return core->HasObservers(); }

    Observable<T> AsObservable() const { return Observable<T>(core); }

private:
    std::shared_ptr<detail::ObserverList<T>> core;
};

}  // namespace engine::rx
