#include "engine/input/input.h"

#include <vector>

namespace engine {
namespace {

struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vector2 position;
};

struct State {
    // Fed since the last frame began.
    std::vector<PointerEvent> pending;
    std::string pendingText;
    bool pendingBackspace = false;
    bool pendingReturn = false;
    bool pendingBack = false;
    // This frame's view.
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position{0};
    std::string text;
    bool backspace = false;
    bool enter = false;
    bool back = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vector2 Input::MousePosition() {
    return S().position;
}
int Input::TouchCount() {
    return S().held || S().up ? 1 : 0;
}
bool Input::BackKeyDown() {
    return S().back;
}
const std::string& Input::InputString() {
    return S().text;
}
bool Input::BackspaceDown() {
    return S().backspace;
}
bool Input::ReturnDown() {
    return S().enter;
}

void Input::FeedPointerDown(Vector2 position) {
    S().pending.push_back({PointerEvent::Down, position});
}
void Input::FeedPointerMove(Vector2 position) {
    S().pending.push_back({PointerEvent::Move, position});
}
void Input::FeedPointerUp(Vector2 position) {
    S().pending.push_back({PointerEvent::Up, position});
}
void Input::FeedText(const std::string& utf8) {
    S().pendingText += utf8;
}
void Input::FeedBackspace() {
    S().pendingBackspace = true;
}
void Input::FeedReturn() {
    S().pendingReturn = true;
}
void Input::FeedBackKey() {
    S().pendingBack = true;
}

void Input::BeginFrame() {
    State& s = S();
    s.down = false;
    s.up = false;
    // A press and a release fed between the same two frames still give a frame held down: the release waits for
    // the next frame.
    size_t used = 0;
    for (; used < s.pending.size(); ++used) {
        const PointerEvent& e = s.pending[used];
        if (e.kind == PointerEvent::Down) {
            if (s.up) {
                break;
            }
            s.down = !s.held || s.down;
            s.held = true;
            s.position = e.position;
        } else if (e.kind == PointerEvent::Up) {
            if (s.down) {
                break;
            }
            if (s.held) {
                s.up = true;
            }
            s.held = false;
            s.position = e.position;
        } else {
            s.position = e.position;
        }
    }
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(used));
    s.text.swap(s.pendingText);
    s.pendingText.clear();
    s.backspace = s.pendingBackspace;
    s.enter = s.pendingReturn;
    s.back = s.pendingBack;
    s.pendingBackspace = s.pendingReturn = s.pendingBack = false;
}

void Input::Reset() {
    State& s = S();
    s = State{};
    s.pending.reserve(64);
}

}  // namespace engine
