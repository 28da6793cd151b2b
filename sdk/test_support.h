#pragma once

// Helpers for tests of the stand-ins and of the services that call them. Header only; not part of the program.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/loop/frame_timers.h"
#include "engine/storage/data_path.h"
#include "engine/time/time.h"
#include "sdk/stand_ins.h"

namespace sdk::testing {

// A fresh data directory for one test, removed afterwards; the stand-ins start from their defaults.
class TempDataDirectory {
public:
    TempDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tundrix-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::DataDirectory::SetPath(path);
        StandIns::ResetAll();
    }
    ~TempDataDirectory() {
        StandIns::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    const std::string& Path() const { return path; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }

    std::vector<engine::Json> CallLogLines() const {
        std::vector<engine::Json> lines;
        std::ifstream in(path + "/sdk-log.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (auto j = engine::ParseJson(line)) lines.push_back(*j);
        }
        return lines;
    }

    std::string CallLogText() const {
        std::ifstream in(path + "/sdk-log.jsonl");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path;
};

// One frame of the frame clock: dt seconds of game and real time, then the frame timers' tick.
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
