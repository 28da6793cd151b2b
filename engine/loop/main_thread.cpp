#include "engine/loop/main_thread.h"

#include <atomic>

namespace engine {
namespace {
std::thread::id& MainId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
// Taken during static initialisation, on the thread that starts the program.
[[maybe_unused]] const bool marked = (MainId(), true);
}  // namespace

void MainThread::MarkCurrent() { MainId() = std::this_thread::get_id(); }

bool MainThread::IsCurrent() { return std::this_thread::get_id() == MainId(); }

}  // namespace engine
