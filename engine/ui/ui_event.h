#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners a control calls (a click, a changed value). Listeners run in the order they were added; a
// listener added while the event runs waits for the next time, one removed while it runs is not called.
template <typename... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle AddListener(Listener listener) {
        const Handle handle = ++lastHandle;
        listeners.push_back({handle, std::move(listener)});
        return handle;
    }
    void RemoveListener(Handle handle) {
        for (auto& entry : listeners) {
            if (entry.handle == handle) {
                entry.handle = 0;
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners) {
            entry.handle = 0;
        }
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& entry : listeners) {
            n += entry.handle != 0 ? 1 : 0;
        }
        return n;
    }
    void Invoke(Args... args) {
        ++depth;
        const size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            if (listeners[i].handle != 0) {
                // A copy, so a listener that replaces the listeners of its own event is safe.
                Listener call = listeners[i].call;
                call(args...);
            }
        }
        --depth;
        Compact();
    }

  private:
    struct Entry {
        Handle handle;
        Listener call;
    };
    void Compact() {
        if (depth > 0) {
            return;
        }
        std::erase_if(listeners, [](const Entry& e) { return e.handle == 0; });
    }
    std::vector<Entry> listeners;
    Handle lastHandle = 0;
    int depth = 0;
};

}  // namespace engine
