#include "match/presentation/component_pool.h"

engine::Routine OncePerFrame(int count, std::function<void()> step) {
    for (int i = 0; i < count; ++i) {
        step();
        co_await engine::NextFrame{};
    }
}
