#include "engine/rx/disposable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::rx::CompositeDisposable;
using engine::rx::Disposable;
using engine::rx::ScopedDisposable;

TEST(Disposable, RunsItsActionOnceForAllCopies) {
    int runs = 0;
    Disposable a = Disposable::Create([&] { ++runs; });
    Disposable b = a;
    EXPECT_FALSE(b.IsDisposed());
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(b.IsDisposed());
    EXPECT_TRUE(Disposable().IsDisposed());
}

TEST(Disposable, DroppingTheHandleLeavesTheSubscriptionRunning) {
    int runs = 0;
    { Disposable dropped = Disposable::Create([&] { ++runs; }); }
    EXPECT_EQ(runs, 0);
}

TEST(ScopedDisposable, EndsItsSubscriptionWithItsScopeUnlessReleased) {
    std::vector<std::string> log;
    Disposable released;
    {
        ScopedDisposable ended = Disposable::Create([&] { log.push_back("ended"); });
        ScopedDisposable kept = Disposable::Create([&] { log.push_back("kept"); });
        ScopedDisposable moved = std::move(ended);
        released = kept.Release();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ended"}));
    released.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"ended", "kept"}));
}

TEST(CompositeDisposable, DisposesItsItemsInOrderAndLaterAdditionsAtOnce) {
    std::vector<int> log;
    CompositeDisposable owner;
    Disposable::Create([&] { log.push_back(1); }).AddTo(owner);
    owner.Add(Disposable::Create([&] { log.push_back(2); }));
    owner.Dispose();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    owner.Add(Disposable::Create([&] { log.push_back(3); }));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(owner.Count(), 0u);
}

TEST(CompositeDisposable, ClearEndsWhatItHoldsAndKeepsAccepting) {
    std::vector<int> log;
    {
        CompositeDisposable owner;
        owner.Add(Disposable::Create([&] { log.push_back(1); }));
        owner.Clear();
        owner.Add(Disposable::Create([&] { log.push_back(2); }));
        EXPECT_EQ(log, (std::vector<int>{1}));
        EXPECT_FALSE(owner.IsDisposed());
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2})) << "destroying the owner disposes what it holds";
}

TEST(CompositeDisposable, ItemDisposalMayAddToTheOwner) {
    CompositeDisposable owner;
    int runs = 0;
    owner.Add(Disposable::Create([&] { owner.Add(Disposable::Create([&] { ++runs; })); }));
    owner.Dispose();
    EXPECT_EQ(runs, 1);
}

}  // namespace
