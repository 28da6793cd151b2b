#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : handle(std::make_shared<ObjectHandle>()), instanceId(nextInstanceId++) { handle->target = this; }

Object::~Object() { handle->target = nullptr; }

}  // namespace engine
