#pragma once

namespace engine {
class GameObject;
}

// The match rules' object with the human's character under it, which lives for the whole run: the object named
// "Player", steered by the swipe. Returns the human's object.
engine::GameObject& BuildMatchCharacters();
