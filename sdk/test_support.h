#pragma once

// Helpers for tests of the stand-ins and of the services that call them. Header only; not part of the program.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/loop/frame_timers.h"
#include "engine/storage/data_path.h"
#include "engine/storage/test_data_directory.h"
#include "engine/time/time.h"
#include "sdk/call_log.h"
#include "sdk/stand_ins.h"

namespace sdk::testing {

// The stand-ins start from their defaults and forget what a test did to them afterwards.
class StandInsReset {
public:
    StandInsReset() { StandIns::ResetAll(); }
    ~StandInsReset() { StandIns::ResetAll(); }
    StandInsReset(const StandInsReset&) = delete;
    StandInsReset& operator=(const StandInsReset&) = delete;
};

inline void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The call log of the data directory in force, every line appended so far.
inline std::string CallLogText() {
    CallLog::Flush();
    std::ifstream in(engine::DataDirectory::Path() + "/sdk-log.jsonl");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<engine::Json> CallLogLines() {
    std::vector<engine::Json> lines;
    std::istringstream in(CallLogText());
    for (std::string line; std::getline(in, line);) {
        if (auto j = engine::ParseJson(line)) lines.push_back(*j);
    }
    return lines;
}

// A fresh data directory for one test, with the stand-ins reset on the way in and out.
class TempDataDirectory {
public:
    const std::string& Path() const { return directory.Path(); }
    void Write(const std::string& name, const std::string& text) const { WriteFile(Path() + "/" + name, text); }
    std::vector<engine::Json> CallLogLines() const { return testing::CallLogLines(); }
    std::string CallLogText() const { return testing::CallLogText(); }

private:
    engine::TestDataDirectory directory;
    StandInsReset reset;
};

// One frame of the frame clock without a scene: dt seconds of game and real time, then the frame timers' tick.
inline void StepFrame(double dt = 1.0 / 60) {
    auto& t = engine::Time::Mutable();
    t.frameCount += 1;
    t.deltaTime = static_cast<float>(dt * t.timeScale);
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.time += dt * t.timeScale;
    t.unscaledTime += dt;
    engine::FrameTimers::Tick();
}

inline void StepSeconds(double seconds, double dt = 1.0 / 60) {
    for (double passed = 0; passed < seconds - 1e-9; passed += dt) {
        StepFrame(dt);
    }
}

// A fresh frame clock and no pending frame timers.
inline void ResetClock() {
    engine::Time::Reset();
    engine::FrameTimers::Clear();
}

}  // namespace sdk::testing
