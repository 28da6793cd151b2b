#pragma once

namespace engine {
class GameObject;
}

// The match rules on their object (the parent of the human's character) with the bot template, and the human's
// match controller on the human's object.
void BuildMatchRules(engine::GameObject& human);
