#pragma once

namespace engine {
class GameObject;
}

// The crane arm of the human's rescues and the winner's crown, each in its place under the match rules' object and
// following the human's body.
void BuildCharacterCompanions(engine::GameObject& human);
