#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine::rx {

class CompositeDisposable;

namespace detail {

// What a subscription or any other disposable resource does once, when disposed.
class DisposableCore {
public:
    virtual ~DisposableCore() = default;
    DisposableCore() = default;
    DisposableCore(const DisposableCore&) = delete;
    DisposableCore& operator=(const DisposableCore&) = delete;

    void Dispose() {
        if (disposed) {
            return;
        }
        disposed = true;
        OnDispose();
    }
    bool IsDisposed() const { return disposed; }

protected:
    virtual void OnDispose() = 0;

private:
    bool disposed = false;
};

}  // namespace detail

// A handle on a subscription. Copies share it; Dispose ends it for all of them, once, and later calls do nothing.
// Dropping the handle does NOT end the subscription (a subscription nobody disposes lasts as long as its source);
// for ownership use ScopedDisposable or CompositeDisposable. A default-constructed handle holds nothing and reads
// as disposed.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<detail::DisposableCore> core) : core(std::move(core)) {}

    // Runs the action once, on the first Dispose.
    static Disposable Create(std::function<void()> onDispose);
    static Disposable Empty() { return Disposable(); }

    void Dispose() {
        if (core) {
            core->Dispose();
        }
    }
    bool IsDisposed() const { return !core || core->IsDisposed(); }

    // Hands the subscription to an owner that ends it with itself; returns this handle.
    Disposable& AddTo(CompositeDisposable& owner);

private:
    std::shared_ptr<detail::DisposableCore> core;
};

// Owns one subscription and ends it when it goes out of scope or is given another.
class ScopedDisposable {
public:
    ScopedDisposable() = default;
    ScopedDisposable(Disposable disposable) : held(std::move(disposable)) {}  // NOLINT(google-explicit-constructor)
    ~ScopedDisposable() { held.Dispose(); }
    ScopedDisposable(ScopedDisposable&& other) noexcept : held(std::move(other.held)) { other.held = Disposable(); }
    ScopedDisposable& operator=(ScopedDisposable&& other) noexcept {
        if (this != &other) {
            held.Dispose();
            held = std::move(other.held);
            other.held = Disposable();
        }
        return *this;
    }
    ScopedDisposable(const ScopedDisposable&) = delete;
    ScopedDisposable& operator=(const ScopedDisposable&) = delete;

    void Dispose() { held.Dispose(); }
    bool IsDisposed() const { return held.IsDisposed(); }
    // Gives the subscription up without ending it.
    Disposable Release() {
        Disposable out = std::move(held);
        held = Disposable();
        return out;
    }

private:
    Disposable held;
};

// Owns many subscriptions and ends them together: on Dispose, on Clear, or when it is destroyed.
// Once disposed it stays disposed, and anything added later is disposed at once; Clear ends what it holds but
// keeps accepting new ones. Disposal runs in the order the subscriptions were added.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() { Dispose(); }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable disposable);
    void Dispose();
    void Clear();
    bool IsDisposed() const { return disposed; }
    size_t Count() const { return items.size(); }

private:
    void DisposeAll();

    std::vector<Disposable> items;
    bool disposed = false;
};

}  // namespace engine::rx
