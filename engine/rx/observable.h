#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/disposable.h"
#include "engine/rx/observer_list.h"

namespace engine::rx {

template <typename T>
class Observable;

namespace detail {

// A subscriber's callback may take the value or nothing at all.
template <typename T, typename F>
std::function<void(const T&)> WrapOnNext(F&& onNext) {
    if constexpr (std::is_invocable_v<std::decay_t<F>&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(onNext));
    } else {
        static_assert(std::is_invocable_v<std::decay_t<F>&>, "a subscriber takes the value or nothing");
        return [call = std::forward<F>(onNext)](const T&) mutable { call(); };
    }
}

template <typename T, typename F>
auto Apply(F& selector, const T& value) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return selector(value);
    } else {
        return selector();
    }
}

template <typename T, typename F>
using SelectResult = std::decay_t<decltype(Apply<T>(std::declval<F&>(), std::declval<const T&>()))>;

template <typename T>
std::shared_ptr<Source<T>> MakeFirst(Observable<T> upstream);
template <typename T, typename Predicate>
std::shared_ptr<Source<T>> MakeWhere(Observable<T> upstream, Predicate predicate);
template <typename T, typename Selector>
std::shared_ptr<Source<SelectResult<T, Selector>>> MakeSelect(Observable<T> upstream, Selector selector);
template <typename T>
std::shared_ptr<Source<T>> MakeMerge(std::vector<Observable<T>> sources);
template <typename T>
std::shared_ptr<Source<T>> MakeDelayFrame(Observable<T> upstream, int frames);
template <typename T>
std::shared_ptr<Source<T>> MakeDelay(Observable<T> upstream, double seconds, bool unscaled);

// Subscribing and the operators, for everything that can hand out an Observable<T> (Self::AsObservable()).
template <typename Self, typename T>
class ObservableOperators {
public:
    // onNext takes the value (const T&) or nothing. The subscription lasts until disposed or the stream ends.
    template <typename OnNext>
    Disposable Subscribe(OnNext&& onNext) const {
        return Upstream().SubscribeObserver({WrapOnNext<T>(std::forward<OnNext>(onNext)), nullptr});
    }
    template <typename OnNext, typename OnCompleted>
    Disposable Subscribe(OnNext&& onNext, OnCompleted&& onCompleted) const {
        return Upstream().SubscribeObserver(
            {WrapOnNext<T>(std::forward<OnNext>(onNext)), std::function<void()>(std::forward<OnCompleted>(onCompleted))});
    }

    // The first value, then the end; the subscription upstream ends with it.
    Observable<T> First() const { return Observable<T>(MakeFirst<T>(Upstream())); }
    // The values for which predicate(value) is true.
    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const {
        return Observable<T>(MakeWhere<T>(Upstream(), std::move(predicate)));
    }
    // Each value mapped through selector (which takes the value or nothing).
    template <typename Selector>
    Observable<SelectResult<T, Selector>> Select(Selector selector) const {
        return Observable<SelectResult<T, Selector>>(MakeSelect<T>(Upstream(), std::move(selector)));
    }
    // Each value, and the end, passed on by the frame timers `frames` frames later (0 or less: at the next tick),
    // on the main thread. Disposing drops what is still waiting.
    Observable<T> DelayFrame(int frames) const { return Observable<T>(MakeDelayFrame<T>(Upstream(), frames)); }
    // Each value, and the end, passed on by the frame timers once `seconds` of game time (real time when unscaled)
    // have passed, on the main thread. Disposing drops what is still waiting.
    Observable<T> Delay(double seconds, bool unscaled = false) const {
        return Observable<T>(MakeDelay<T>(Upstream(), seconds, unscaled));
    }

private:
    Observable<T> Upstream() const { return static_cast<const Self&>(*this).AsObservable(); }
};

}  // namespace detail

// A stream that can be subscribed to: a subject's or property's public face, or an operator over one.
// A default-constructed Observable never emits. Copies subscribe to the same stream.
template <typename T>
class Observable : public detail::ObservableOperators<Observable<T>, T> {
public:
    using ValueType = T;

    Observable() = default;
    explicit Observable(std::shared_ptr<detail::Source<T>> source) : source(std::move(source)) {}

    Observable AsObservable() const { return *this; }

    Disposable SubscribeObserver(detail::Observer<T> observer) const {
        return source ? source->Subscribe(std::move(observer)) : Disposable();
    }

private:
    std::shared_ptr<detail::Source<T>> source;
};

// Every value of every source, as each arrives; the end once all sources have ended. Sources are subscribed in
// the order given, so values they deliver on subscription (a property's current value) arrive in that order.
template <typename T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>(detail::MakeMerge<T>(std::move(sources)));
}

template <typename S>
concept ObservableSource = requires(const S& source) { typename decltype(source.AsObservable())::ValueType; };

template <ObservableSource First, ObservableSource... Rest>
auto Merge(const First& first, const Rest&... rest) {
    using T = typename decltype(first.AsObservable())::ValueType;
    return Merge(std::vector<Observable<T>>{first.AsObservable(), rest.AsObservable()...});
}

}  // namespace engine::rx

#include "engine/rx/operators.h"
