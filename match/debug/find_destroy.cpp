#include "match/debug/find_destroy.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"

void FindDestroy::OnDestroy() {
    engine::Log::Error("FindDestroy: the object " + gameObject().name() + " was destroyed");
}
