#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// A list of listeners raised together, in the order they were added. A listener added or removed while the event
// is raised takes effect from the next raise (a raise inside a listener is a next raise). Raising allocates nothing.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener listener) {
        Id id = nextId++;
        listeners.push_back({id, std::move(listener), 0});
        return id;
    }
    void RemoveListener(Id id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->id == id && it->removedAt == 0) {
                Remove(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        if (raising == 0) {
            listeners.clear();
            return;
        }
        for (Entry& entry : listeners) {
            if (entry.removedAt == 0) {
                entry.removedAt = ++tick;
            }
        }
    }
    size_t ListenerCount() const {
        size_t count = 0;
        for (const Entry& entry : listeners) {
            count += entry.removedAt == 0;
        }
        return count;
    }

    void Invoke(Args... args) const {
        if (listeners.empty()) {
            return;
        }
        // The listeners there when this raise began, removed ones included; a deque keeps each in place while
        // listeners are added, and removed ones are erased only once no raise is running.
        const uint64_t began = ++tick;
        const size_t count = listeners.size();
        ++raising;
        struct Finish {
            const Event& event;
            ~Finish() {
                if (--event.raising == 0) {
                    event.EraseRemoved();
                }
            }
        } finish{*this};
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = listeners[i];
            if ((entry.removedAt == 0 || entry.removedAt > began) && entry.listener) {
                entry.listener(args...);
            }
        }
    }

private:
    struct Entry {
        Id id;
        Listener listener;
        uint64_t removedAt;  // the tick it was removed at while a raise ran; 0 while it listens
    };

    void Remove(typename std::deque<Entry>::iterator it) {
        if (raising == 0) {
            listeners.erase(it);
        } else {
            it->removedAt = ++tick;
        }
    }
    void EraseRemoved() const {
        std::erase_if(listeners, [](const Entry& entry) { return entry.removedAt != 0; });
    }

    mutable std::deque<Entry> listeners;
    mutable uint64_t tick = 0;  // counts raises and removals, so a raise knows which removals came after it began
    mutable int raising = 0;
    Id nextId = 1;
};

}  // namespace engine
