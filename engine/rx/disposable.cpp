#include "engine/rx/disposable.h"

namespace engine::rx {
namespace {

class ActionDisposable final : public detail::DisposableCore {
public:
    explicit ActionDisposable(std::function<void()> action) : action(std::move(action)) {}

protected:
    void OnDispose() override {
        auto run = std::move(action);
        action = nullptr;
        if (run) {
            run();
        }
    }

private:
    std::function<void()> action;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

Disposable& Disposable::AddTo(CompositeDisposable& owner) {
    owner.Add(*this);
    return *this;
}

void CompositeDisposable::Add(Disposable disposable) {
    if (disposed) {
        disposable.Dispose();
        return;
    }
    items.push_back(std::move(disposable));
}

void CompositeDisposable::Dispose() {
    disposed = true;
    DisposeAll();
}

void CompositeDisposable::Clear() { DisposeAll(); }

void CompositeDisposable::DisposeAll() {
    // A disposal may add to this owner: after Dispose that ends the newcomer at once, after Clear it is kept.
    std::vector<Disposable> taken;
    taken.swap(items);
    for (auto& item : taken) {
        item.Dispose();
    }
}

}  // namespace engine::rx
