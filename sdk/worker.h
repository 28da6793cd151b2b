#pragma once

#include <functional>

#include "sdk/sdk_config.h"

namespace sdk {

// The one thread on which the SDK stand-ins answer when told to, as the real SDKs answer on theirs.
// Jobs run one at a time, in the order they fall due; the thread starts with the first job.
class Worker {
public:
    // Runs the job on the worker after delaySeconds of real time.
    static void Post(std::function<void()> job, double delaySeconds = 0);
    // While held, no job starts; tests use it to decide when an answer arrives.
    static void Hold();
    static void Release();
    // Blocks until every job posted so far has run (false if that takes longer than the limit).
    static bool WaitIdle(double limitSeconds = 5);
    static size_t Pending();
    // Drops the jobs not yet run and joins the thread; the next Post starts a new one.
    static void Shutdown();
};

// Delivers an SDK answer on the chosen thread: on the main thread at the first frame tick after `seconds` of
// real time has passed on the frame clock, or on the worker after `seconds` of real time.
void Answer(AnswerThread thread, double seconds, std::function<void()> answer);

}  // namespace sdk
