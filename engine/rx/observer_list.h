#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/disposable.h"

namespace engine::rx::detail {

// The calls a subscriber gave: one per value, and one when the stream ends (may be empty).
template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void Next(const T& value) const {
        if (onNext) {
            onNext(value);
        }
    }
    void Completed() const {
        if (onCompleted) {
            onCompleted();
        }
    }
};

// Anything that can be subscribed to: a subject, a property or an operator over another source.
template <typename T>
class Source {
public:
    virtual ~Source() = default;
    virtual Disposable Subscribe(Observer<T> observer) = 0;
};

// The subscribers of a subject or property, in subscription order, and the rules for changing them while a
// notification runs:
// - a subscriber added during a notification is not called by it (the loop stops at the count it started with);
// - a disposed subscriber is skipped at once, even later in the running notification; its slot is only
//   erased once no notification of this list is running, so a callback is never destroyed while it runs;
// - a notification raised from inside a subscriber runs at once, nested, over the current subscribers.
// A notification allocates nothing; only subscribing and the clean-up after a disposal do.
template <typename T>
class ObserverList : public Source<T>, public std::enable_shared_from_this<ObserverList<T>> {
public:
    class Slot final : public DisposableCore {
    public:
        Slot(Observer<T> observer, std::weak_ptr<ObserverList> owner)
            : observer(std::move(observer)), owner(std::move(owner)) {}

    protected:
        void OnDispose() override {
            if (auto list = owner.lock()) {
                list->Release(*this);
            }
        }

    private:
        friend class ObserverList;
        Observer<T> observer;
        std::weak_ptr<ObserverList> owner;
    };

    Disposable Subscribe(Observer<T> observer) override {
        auto slot = Add(std::move(observer));
        return slot ? Disposable(std::move(slot)) : Disposable();
    }

    // None when the list is closed, or completed (the observer then hears the end at once).
    std::shared_ptr<Slot> Add(Observer<T> observer) {
        if (closed) {
            return nullptr;
        }
        if (completed) {
            observer.Completed();
            return nullptr;
        }
        slots.push_back(std::make_shared<Slot>(std::move(observer), this->weak_from_this()));
        return slots.back();
    }

    void Notify(const T& value) {
        if (completed || closed) {
            return;
        }
        auto keepAlive = this->shared_from_this();  // a subscriber may destroy the owner of this list
        Delivery delivery(*this);
        const size_t count = slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *slots[i];
            if (!slot.IsDisposed()) {
                slot.observer.Next(value);
            }
        }
    }

    // One value to one subscriber, under the same rules as a notification.
    void NotifyOne(Slot& slot, const T& value) {
        auto keepAlive = this->shared_from_this();
        Delivery delivery(*this);
        if (!slot.IsDisposed()) {
            slot.observer.Next(value);
        }
    }

    // Ends the stream: every subscriber hears the end, in order, and its subscription is over.
    void Complete() {
        if (completed || closed) {
            return;
        }
        completed = true;
        auto keepAlive = this->shared_from_this();
        Delivery delivery(*this);
        const size_t count = slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *slots[i];
            if (!slot.IsDisposed()) {
                slot.Dispose();
                slot.observer.Completed();
            }
        }
    }

    // The owner is gone: every subscription ends without a call; later subscriptions get nothing.
    void Close() {
        if (closed) {
            return;
        }
        closed = true;
        if (depth > 0) {
            for (auto& slot : slots) {
                slot->Dispose();
            }
            return;
        }
        std::vector<std::shared_ptr<Slot>> gone;
        gone.swap(slots);
        for (auto& slot : gone) {
            slot->Dispose();
            Observer<T> dead = std::move(slot->observer);
        }
    }

    bool HasObservers() const {
        for (auto& slot : slots) {
            if (!slot->IsDisposed()) {
                return true;
            }
        }
        return false;
    }
    bool IsCompleted() const { return completed; }

private:
    struct Delivery {
        explicit Delivery(ObserverList& list) : list(list) { ++list.depth; }
        ~Delivery() {
            if (--list.depth == 0) {
                list.Compact();
            }
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ObserverList& list;
    };

    void Release(Slot& slot) {
        if (depth > 0) {
            hasDisposed = true;
            return;
        }
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if (it->get() == &slot) {
                std::shared_ptr<Slot> held = std::move(*it);
                slots.erase(it);
                // Destroyed after the list is whole again: a captured value may dispose or notify on its way out.
                Observer<T> dead = std::move(held->observer);
                return;
            }
        }
    }

    void Compact() {
        if (!hasDisposed) {
            return;
        }
        hasDisposed = false;
        std::vector<std::shared_ptr<Slot>> gone;
        size_t kept = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]->IsDisposed()) {
                gone.push_back(std::move(slots[i]));
            } else {
                if (kept != i) {
                    slots[kept] = std::move(slots[i]);
                }
                ++kept;
            }
        }
        slots.resize(kept);
        for (auto& slot : gone) {
            Observer<T> dead = std::move(slot->observer);
        }
    }

    std::vector<std::shared_ptr<Slot>> slots;
    int depth = 0;
    bool hasDisposed = false;
    bool completed = false;
    bool closed = false;
};

}  // namespace engine::rx::detail
