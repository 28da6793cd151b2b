#pragma once

#include <cassert>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Corvane::Collections {

// A growable array: the first Count() slots of a buffer that doubles when full and never shrinks.
// Indexing at or beyond Count() is a caller error (checked by assertions).
template <typename T>
class ArrayList {
public:
    static constexpr int DefaultCapacity = 256;

    ArrayList() : ArrayList(DefaultCapacity) {}
    explicit ArrayList(int capacity) : capacity(capacity) {
        if (capacity < 1) {
            throw std::invalid_argument("an array list needs a capacity of at least 1");
        }
        data = std::make_unique<T[]>(static_cast<size_t>(capacity));
    }

    int Count() const { return count; }
    int Capacity() const { return capacity; }

    T& operator[](int i) {
        assert(i >= 0 && i < count);
        return data[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < count);
        return data[i];
    }

    // Puts elem at i, moving the slots from i on up by one.
    void Insert(int i, T elem) {
        assert(i >= 0 && i <= count);
        if (count == capacity) {
            Extend();
        }
        for (int k = count; k > i; --k) {
            data[k] = std::move(data[k - 1]);
        }
        data[i] = std::move(elem);
        ++count;
    }

    void InsertLast(T elem) {
        if (count == capacity) {
            Extend();
        }
        data[count] = std::move(elem);
        ++count;
    }

    // Removes slot i, moving the slots after it down by one.
    void Erase(int i) {
        assert(i >= 0 && i < count);
        for (int k = i; k + 1 < count; ++k) {
            data[k] = std::move(data[k + 1]);
        }
        --count;
    }

    // Drops the last element; its slot keeps its value until overwritten.
    void EraseLast() {
        assert(count > 0);
        --count;
    }

    // Doubles the capacity.
    void Extend() {
        auto larger = std::make_unique<T[]>(static_cast<size_t>(capacity) * 2);
        for (int k = 0; k < count; ++k) {
            larger[k] = std::move(data[k]);
        }
        data = std::move(larger);
        capacity *= 2;
    }

    T* begin() { return data.get(); }
    T* end() { return data.get() + count; }
    const T* begin() const { return data.get(); }
    const T* end() const { return data.get() + count; }

private:
    std::unique_ptr<T[]> data;
    int capacity;
    int count = 0;
};

}  // namespace Corvane::Collections
