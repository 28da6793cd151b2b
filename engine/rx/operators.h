#pragma once

// The operator sources behind Observable's member operators and Merge. Included by observable.h.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/loop/frame_timers.h"
#include "engine/rx/observable.h"

namespace engine::rx::detail {

template <typename T, typename Predicate>
class WhereSource final : public Source<T> {
public:
    WhereSource(Observable<T> upstream, Predicate predicate)
        : upstream(std::move(upstream)), predicate(std::move(predicate)) {}

    Disposable Subscribe(Observer<T> observer) override {
        auto next = std::move(observer.onNext);
        return upstream.SubscribeObserver(
            {[test = predicate, next = std::move(next)](const T& value) mutable {
                 if (test(value) && next) {
                     next(value);
                 }
             },
             std::move(observer.onCompleted)});
    }

private:
    Observable<T> upstream;
    Predicate predicate;
};

template <typename T, typename Selector>
class SelectSource final : public Source<SelectResult<T, Selector>> {
public:
    using U = SelectResult<T, Selector>;

    SelectSource(Observable<T> upstream, Selector selector)
        : upstream(std::move(upstream)), selector(std::move(selector)) {}

    Disposable Subscribe(Observer<U> observer) override {
        auto next = std::move(observer.onNext);
        return upstream.SubscribeObserver({[map = selector, next = std::move(next)](const T& value) mutable {
                                               if (next) {
                                                   next(Apply<T>(map, value));
                                               }
                                           },
                                           std::move(observer.onCompleted)});
    }

private:
    Observable<T> upstream;
    Selector selector;
};

template <typename T>
class FirstSource final : public Source<T> {
public:
    explicit FirstSource(Observable<T> upstream) : upstream(std::move(upstream)) {}

    Disposable Subscribe(Observer<T> observer) override {
        auto state = std::make_shared<State>();
        state->downstream = std::move(observer);
        Disposable link = upstream.SubscribeObserver({[state](const T& value) { state->Take(value); },
                                                      [state] { state->End(); }});
        // A property hands its value over during Subscribe, before the link is known.
        if (state->IsDisposed()) {
            link.Dispose();
        } else {
            state->upstream = std::move(link);
        }
        return Disposable(state);
    }

private:
    struct State final : DisposableCore {
        Observer<T> downstream;
        Disposable upstream;

        void Take(const T& value) {
            if (IsDisposed()) {
                return;
            }
            Observer<T> to = std::move(downstream);
            Dispose();
            to.Next(value);
            to.Completed();
        }
        void End() {
            if (IsDisposed()) {
                return;
            }
            Observer<T> to = std::move(downstream);
            Dispose();
            to.Completed();
        }

    protected:
        void OnDispose() override { upstream.Dispose(); }
    };

    Observable<T> upstream;
};

template <typename T>
class MergeSource final : public Source<T> {
public:
    explicit MergeSource(std::vector<Observable<T>> sources) : sources(std::move(sources)) {}

    Disposable Subscribe(Observer<T> observer) override {
        auto state = std::make_shared<State>();
        state->downstream = std::move(observer);
        state->remaining = sources.size();
        if (sources.empty()) {
            state->Dispose();
            state->downstream.Completed();
            return Disposable(state);
        }
        for (auto& source : sources) {
            if (state->IsDisposed()) {
                break;
            }
            Disposable link = source.SubscribeObserver({[state](const T& value) {
                                                            if (!state->IsDisposed()) {
                                                                state->downstream.Next(value);
                                                            }
                                                        },
                                                        [state] { state->EndOne(); }});
            if (state->IsDisposed()) {
                link.Dispose();
            } else {
                state->upstreams.push_back(std::move(link));
            }
        }
        return Disposable(state);
    }

private:
    struct State final : DisposableCore {
        Observer<T> downstream;
        std::vector<Disposable> upstreams;
        size_t remaining = 0;

        void EndOne() {
            if (IsDisposed() || --remaining > 0) {
                return;
            }
            Dispose();
            downstream.Completed();
        }

    protected:
        void OnDispose() override {
            std::vector<Disposable> links;
            links.swap(upstreams);
            for (auto& link : links) {
                link.Dispose();
            }
        }
    };

    std::vector<Observable<T>> sources;
};

// Passes values and the end on through the frame timers, in the order they arrived.
template <typename T>
class DelaySource final : public Source<T> {
public:
    struct Timing {
        bool byFrames = true;
        int frames = 1;
        double seconds = 0;
        bool unscaled = false;
    };

    DelaySource(Observable<T> upstream, Timing timing) : upstream(std::move(upstream)), timing(timing) {}

    Disposable Subscribe(Observer<T> observer) override {
        auto state = std::make_shared<State>();
        state->downstream = std::move(observer);
        state->timing = timing;
        Disposable link = upstream.SubscribeObserver(
            {[state](const T& value) {
                 state->Schedule([state, value] {
                     if (!state->IsDisposed()) {
                         state->downstream.Next(value);
                     }
                 });
             },
             [state] {
                 state->Schedule([state] {
                     if (!state->IsDisposed()) {
                         Observer<T> to = state->downstream;
                         state->Dispose();
                         to.Completed();
                     }
                 });
             }});
        if (state->IsDisposed()) {
            link.Dispose();
        } else {
            state->upstream = std::move(link);
        }
        return Disposable(state);
    }

private:
    struct State final : DisposableCore {
        Observer<T> downstream;
        Disposable upstream;
        Timing timing;
        std::vector<std::pair<uint64_t, FrameTimers::Id>> waiting;  // (serial, timer)
        uint64_t nextSerial = 0;

        template <typename Fire>
        void Schedule(Fire fire) {
            if (IsDisposed()) {
                return;
            }
            const uint64_t serial = nextSerial++;
            auto run = [this, serial, fire = std::move(fire)]() mutable {
                Forget(serial);
                fire();
            };
            const FrameTimers::Id id = timing.byFrames
                                           ? FrameTimers::AfterFrames(timing.frames, std::move(run))
                                           : FrameTimers::AfterSeconds(timing.seconds, std::move(run), timing.unscaled);
            waiting.emplace_back(serial, id);
        }

        void Forget(uint64_t serial) {
            for (auto it = waiting.begin(); it != waiting.end(); ++it) {
                if (it->first == serial) {
                    waiting.erase(it);
                    return;
                }
            }
        }

    protected:
        void OnDispose() override {
            upstream.Dispose();
            auto timers = std::move(waiting);
            waiting.clear();
            for (auto& entry : timers) {
                FrameTimers::Cancel(entry.second);
            }
        }
    };

    Observable<T> upstream;
    Timing timing;
};

template <typename T>
std::shared_ptr<Source<T>> MakeFirst(Observable<T> upstream) {
    return std::make_shared<FirstSource<T>>(std::move(upstream));
}

template <typename T, typename Predicate>
std::shared_ptr<Source<T>> MakeWhere(Observable<T> upstream, Predicate predicate) {
    return std::make_shared<WhereSource<T, Predicate>>(std::move(upstream), std::move(predicate));
}

template <typename T, typename Selector>
std::shared_ptr<Source<SelectResult<T, Selector>>> MakeSelect(Observable<T> upstream, Selector selector) {
    return std::make_shared<SelectSource<T, Selector>>(std::move(upstream), std::move(selector));
}

template <typename T>
std::shared_ptr<Source<T>> MakeMerge(std::vector<Observable<T>> sources) {
    return std::make_shared<MergeSource<T>>(std::move(sources));
}

template <typename T>
std::shared_ptr<Source<T>> MakeDelayFrame(Observable<T> upstream, int frames) {
    return std::make_shared<DelaySource<T>>(std::move(upstream), typename DelaySource<T>::Timing{true, frames, 0, false});
}

template <typename T>
std::shared_ptr<Source<T>> MakeDelay(Observable<T> upstream, double seconds, bool unscaled) {
    return std::make_shared<DelaySource<T>>(std::move(upstream),
                                            typename DelaySource<T>::Timing{false, 0, seconds, unscaled});
}

}  // namespace engine::rx::detail
