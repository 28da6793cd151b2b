#pragma once

namespace engine {

// Bullet's own allocations through free lists by size: a physics step asks for the same scratch memory every step
// (the sorted pair list, manifolds, island lists) and gets back blocks it gave up before, not new ones from the heap.
// Installed by the first PhysicsWorld, before Bullet has made anything; the blocks stay for the life of the process.
class BulletMemory {
public:
    static void Install();
};

}  // namespace engine
