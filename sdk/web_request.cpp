#include "sdk/web_request.h"

#include "sdk/call_log.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

WebRequest::Outcome& Current() {
    static WebRequest::Outcome& outcome = *[] {
        auto* o = new WebRequest::Outcome();
        StandIns::RegisterReset([o] { *o = WebRequest::Outcome(); });
        return o;
    }();
    return outcome;
}

}  // namespace

void WebRequest::Get(const std::string& uri, Done done) {
    CallLog::Append("web_request", "Get", {{"uri", uri}});
    Answer(AnswerThread::Main, 0, [outcome = Current(), done = std::move(done)] {
        if (done)
            done(outcome);
    });
}

void WebRequest::Use(Outcome outcome) {
    Current() = std::move(outcome);
}

}  // namespace sdk
