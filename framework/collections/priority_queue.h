#pragma once

#include <cassert>
#include <utility>

#include "framework/collections/array_list.h"

namespace Corvane::Collections {

// A binary max-heap over an ArrayList: children of i at 2i+1 and 2i+2, the largest element at index 0.
// The exact walk decides the order in which equal elements leave: up the heap an element passes its parent only
// when strictly greater; down the heap the left child wins ties. That is not first-in, first-out: equal elements
// A, B, C pushed in that order leave as A, C, B. T is ordered by operator<=>.
// Top, Pop and Dequeue need a non-empty queue; callers test Any() first.
template <typename T>
class PriorityQueue {
public:
    PriorityQueue() = default;
    explicit PriorityQueue(int capacity) : buffer(capacity) {}

    void Push(T elem) {
        buffer.InsertLast(std::move(elem));
        // The walk goes all the way to the root, swapping only where the child is strictly greater.
        for (int i = buffer.Count() - 1; i != 0;) {
            const int parent = (i - 1) / 2;
            if ((buffer[i] <=> buffer[parent]) > 0) {
                std::swap(buffer[i], buffer[parent]);
            }
            i = parent;
        }
    }
    void Enqueue(T elem) { Push(std::move(elem)); }

    const T& Top() const {
        assert(Any());
        return buffer[0];
    }

    void Pop() {
        assert(Any());
        const int n = buffer.Count();
        if (n > 1) {
            buffer[0] = std::move(buffer[n - 1]);
        }
        buffer.EraseLast();
        // The walk goes all the way to the bottom, even past a step without a swap.
        int a = 0;
        int b = 1;
        while (b < n - 1) {
            const int c = (b == n - 2 || (buffer[b] <=> buffer[b + 1]) >= 0) ? b : b + 1;
            if ((buffer[a] <=> buffer[c]) < 0) {
                std::swap(buffer[a], buffer[c]);
            }
            a = c;
            b = 2 * c + 1;
        }
    }

    T Dequeue() {
        assert(Any());
        T top = std::move(buffer[0]);
        Pop();
        return top;
    }

    int Count() const { return buffer.Count(); }
    bool Any() const { return buffer.Count() > 0; }

private:
    ArrayList<T> buffer;
};

}  // namespace Corvane::Collections
