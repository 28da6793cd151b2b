#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The enabled components of one type, in the order they were enabled; the renderer walks these lists instead of
// the scene.
template <typename T>
class ComponentRegistry {
  public:
    static void Add(T* item) {
        auto& items = Storage();
        if (std::find(items.begin(), items.end(), item) == items.end()) {
            items.push_back(item);
        }
    }
    static void Remove(T* item) {
        auto& items = Storage();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
    static const std::vector<T*>& Items() { return Storage(); }

  private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
