#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners raised together, in the order they were added. A listener added or removed while the event
// is raised takes effect from the next raise.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener listener) {
        Id id = nextId++;
        listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(Id id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->first == id) {
                listeners.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        if (listeners.empty()) {
            return;
        }
        auto snapshot = listeners;
        for (auto& entry : snapshot) {
            if (entry.second) {
                entry.second(args...);
            }
        }
    }

private:
    std::vector<std::pair<Id, Listener>> listeners;
    Id nextId = 1;
};

}  // namespace engine
