#include "engine/input/input.h"

#include <vector>

namespace engine {
namespace {

enum class EventKind { Down, Move, Up, Text, Backspace, Return, Back };

struct Event {
    EventKind kind;
    Vector2 position;
    std::string text;
};

struct State {
    std::vector<Event> queue;  // fed since the last frame began, or held back from it
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position{0};
    std::string text;
    bool backspace = false;
    bool enter = false;
    bool back = false;
};

State& The() {
    static State state;
    return state;
}

void Push(EventKind kind, Vector2 position = Vector2(0), std::string text = {}) {
    The().queue.push_back({kind, position, std::move(text)});
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && The().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && The().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && The().up;
}
Vector2 Input::MousePosition() {
    return The().position;
}
int Input::TouchCount() {
    const State& s = The();
    return s.held || s.up ? 1 : 0;
}
bool Input::BackKeyDown() {
    return The().back;
}
const std::string& Input::InputString() {
    return The().text;
}
bool Input::BackspaceDown() {
    return The().backspace;
}
bool Input::ReturnDown() {
    return The().enter;
}

void Input::FeedPointerDown(Vector2 position) {
    Push(EventKind::Down, position);
}
void Input::FeedPointerMove(Vector2 position) {
    Push(EventKind::Move, position);
}
void Input::FeedPointerUp(Vector2 position) {
    Push(EventKind::Up, position);
}
void Input::FeedText(const std::string& utf8) {
    Push(EventKind::Text, Vector2(0), utf8);
}
void Input::FeedBackspace() {
    Push(EventKind::Backspace);
}
void Input::FeedReturn() {
    Push(EventKind::Return);
}
void Input::FeedBackKey() {
    Push(EventKind::Back);
}

void Input::BeginFrame() {
    State& s = The();
    s.down = false;
    s.up = false;
    s.text.clear();
    s.backspace = false;
    s.enter = false;
    s.back = false;
    // One press or release per frame: a second one, and everything fed after it, waits for the next frame, so a
    // click shorter than a frame still reads as a press and then a release.
    size_t used = 0;
    for (; used < s.queue.size(); ++used) {
        const Event& e = s.queue[used];
        const bool edge = (e.kind == EventKind::Down && !s.held) || (e.kind == EventKind::Up && s.held);
        if (edge && (s.down || s.up)) {
            break;
        }
        switch (e.kind) {
            case EventKind::Down:
                s.position = e.position;
                if (!s.held) {
                    s.held = true;
                    s.down = true;
                }
                break;
            case EventKind::Move:
                s.position = e.position;
                break;
            case EventKind::Up:
                if (s.held) {  // a release without a press is dropped
                    s.position = e.position;
                    s.held = false;
                    s.up = true;
                }
                break;
            case EventKind::Text:
                s.text += e.text;
                break;
            case EventKind::Backspace:
                s.backspace = true;
                break;
            case EventKind::Return:
                s.enter = true;
                break;
            case EventKind::Back:
                s.back = true;
                break;
        }
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::Reset() {
    State& s = The();
    s.queue.clear();
    s.held = false;
    s.down = false;
    s.up = false;
    s.position = Vector2(0);
    s.text.clear();
    s.backspace = false;
    s.enter = false;
    s.back = false;
}

}  // namespace engine
