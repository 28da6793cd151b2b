#include "engine/input/input_script.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace engine {

InputScript& InputScript::Add(int64_t frame, Kind kind, Vector2 position, std::string text) {
    Event e{frame, nextOrder++, kind, position, std::move(text)};
    auto where = std::upper_bound(events.begin(), events.end(), e, [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    events.insert(where, std::move(e));
    lastFrame = std::max(lastFrame, frame);
    return *this;
}

InputScript& InputScript::Tap(int64_t frame, Vector2 position) {
    Add(frame, Kind::Down, position);
    return Add(frame + 1, Kind::Up, position);
}

InputScript& InputScript::Press(int64_t frame, Vector2 position) {
    return Add(frame, Kind::Down, position);
}
InputScript& InputScript::MoveTo(int64_t frame, Vector2 position) {
    return Add(frame, Kind::Move, position);
}
InputScript& InputScript::Release(int64_t frame, Vector2 position) {
    return Add(frame, Kind::Up, position);
}

InputScript& InputScript::Drag(int64_t frame, Vector2 from, Vector2 to, int frames, bool release) {
    frames = std::max(frames, 1);
    Add(frame, Kind::Down, from);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Add(frame + i, Kind::Move, from + (to - from) * t);
    }
    if (release) {
        Add(frame + frames + 1, Kind::Up, to);
    }
    return *this;
}

InputScript& InputScript::Text(int64_t frame, std::string utf8) {
    return Add(frame, Kind::Text, Vector2(0), std::move(utf8));
}
InputScript& InputScript::Backspace(int64_t frame) {
    return Add(frame, Kind::Backspace);
}
InputScript& InputScript::Return(int64_t frame) {
    return Add(frame, Kind::Return);
}
InputScript& InputScript::Back(int64_t frame) {
    return Add(frame, Kind::Back);
}

int64_t InputScript::NextFrame() {
    return Time::FrameCount() + 1;
}

void InputScript::Feed(int64_t frame) {
    size_t fed = 0;
    for (; fed < events.size() && events[fed].frame <= frame; ++fed) {
        const Event& e = events[fed];
        switch (e.kind) {
            case Kind::Down:
                Input::FeedPointerDown(e.position);
                break;
            case Kind::Move:
                Input::FeedPointerMove(e.position);
                break;
            case Kind::Up:
                Input::FeedPointerUp(e.position);
                break;
            case Kind::Text:
                Input::FeedText(e.text);
                break;
            case Kind::Backspace:
                Input::FeedBackspace();
                break;
            case Kind::Return:
                Input::FeedReturn();
                break;
            case Kind::Back:
                Input::FeedBackKey();
                break;
        }
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(fed));
}

bool InputScript::Finished() const {
    return events.empty();
}
int64_t InputScript::LastFrame() const {
    return lastFrame;
}

void InputScript::Clear() {
    events.clear();
    lastFrame = 0;
}

}  // namespace engine
