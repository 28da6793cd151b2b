#include "engine/ui/layout_rebuilder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/component_registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct State {
    bool dirty = true;
    bool rebuilding = false;
    uint64_t stamp = 0;
    uint64_t signature = 0;
    long count = 0;
    struct Item {
        Component* component;
        ILayoutElement* element;
        ILayoutController* controller;
        int depth;
        bool self;
    };
    std::vector<Item> items;
};

State& S() {
    static State state;
    return state;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        ++d;
    }
    return d;
}

}  // namespace

void LayoutRebuilder::MarkDirty() {
    if (!S().rebuilding) {
        S().dirty = true;
    }
}

bool LayoutRebuilder::IsDirty() {
    return S().dirty;
}

long LayoutRebuilder::rebuildCount() {
    return S().count;
}

uint64_t LayoutRebuilder::Signature(Scene& scene) {
    uint64_t h = 7;
    for (LayoutGroup* g : ComponentRegistry<LayoutGroup>::Items()) {
        if (&g->gameObject().scene() == &scene) {
            h = h * 31 + g->ChildrenSignature();
        }
    }
    return h;
}

bool LayoutRebuilder::Update(Scene& scene) {
    State& s = S();
    const uint64_t signature = Signature(scene);
    if (!s.dirty && s.stamp == RectTransform::LayoutStamp() && signature == s.signature) {
        return false;
    }
    Rebuild(scene);
    s.signature = signature;
    return true;
}

void LayoutRebuilder::Rebuild(Scene& scene) {
    State& s = S();
    s.rebuilding = true;
    s.items.clear();
    for (LayoutGroup* g : ComponentRegistry<LayoutGroup>::Items()) {
        if (&g->gameObject().scene() == &scene && g->isActiveAndEnabled()) {
            s.items.push_back({g, g, g, Depth(g->transform()), false});
        }
    }
    for (ContentSizeFitter* f : ComponentRegistry<ContentSizeFitter>::Items()) {
        if (&f->gameObject().scene() == &scene && f->isActiveAndEnabled()) {
            s.items.push_back({f, nullptr, f, Depth(f->transform()), true});
        }
    }
    // Outer elements first; on one object the fitter before the group.
    std::sort(s.items.begin(), s.items.end(), [](const State::Item& a, const State::Item& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.self != b.self)
            return a.self;
        return a.component->InstanceId() < b.component->InstanceId();
    });
    auto inner = [&](auto&& call) {
        for (auto it = s.items.rbegin(); it != s.items.rend(); ++it) {
            if (it->element)
                call(*it->element);
        }
    };
    auto outer = [&](auto&& call) {
        for (auto& item : s.items) {
            call(*item.controller);
        }
    };
    inner([](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    outer([](ILayoutController& c) { c.SetLayoutHorizontal(); });
    inner([](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    outer([](ILayoutController& c) { c.SetLayoutVertical(); });
    s.dirty = false;
    s.stamp = RectTransform::LayoutStamp();
    s.rebuilding = false;
    ++s.count;
}

}  // namespace engine
