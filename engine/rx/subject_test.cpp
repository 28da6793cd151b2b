#include "engine/rx/subject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TUNDRIX_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUNDRIX_COUNTS_ALLOCATIONS 1
#endif
#endif

#ifdef TUNDRIX_COUNTS_ALLOCATIONS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

using engine::rx::Disposable;
using engine::rx::Subject;
using engine::rx::Unit;

using Log = std::vector<std::string>;

std::string Entry(const char* who, int value) { return std::string(who) + std::to_string(value); }

TEST(Subject, CallsSubscribersInTheOrderTheySubscribed) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int v) { log.push_back(Entry("a", v)); });
    subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject.Subscribe([&](int v) { log.push_back(Entry("c", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST(Subject, SubscriberAddedDuringANotificationHearsOnlyLaterOnes) {
    Subject<int> subject;
    Log log;
    bool added = false;
    subject.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        if (!added) {
            added = true;
            subject.Subscribe([&](int w) { log.push_back(Entry("late", w)); });
        }
    });
    subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "late2"}));
}

TEST(Subject, SubscriberDisposedDuringANotificationIsNotCalledAgainEvenWhenNotYetReached) {
    Subject<int> subject;
    Log log;
    Disposable second;
    subject.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        second.Dispose();
    });
    second = subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject.Subscribe([&](int v) { log.push_back(Entry("c", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "c1", "a2", "c2"}));
    EXPECT_TRUE(second.IsDisposed());
}

TEST(Subject, SubscriberThatDisposesItselfFinishesItsCallAndHearsNothingMore) {
    Subject<int> subject;
    Log log;
    Disposable self;
    // The capture outlives the disposal for the rest of the call: the callback is not destroyed while it runs.
    auto text = std::make_shared<std::string>("self");
    self = subject.Subscribe([&, text](int v) {
        self.Dispose();
        log.push_back(*text + std::to_string(v));
    });
    subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"self1", "b1", "b2"}));
    EXPECT_EQ(text.use_count(), 1) << "the disposed callback is released once the notification is over";
}

TEST(Subject, ValueRaisedFromInsideASubscriberIsDeliveredAtOnceNested) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        if (v == 1) {
            subject.OnNext(2);
        }
    });
    subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject.OnNext(1);
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, DisposingDuringANestedNotificationAlsoStopsTheOuterOne) {
    Subject<int> subject;
    Log log;
    Disposable last;
    subject.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        if (v == 1) {
            subject.OnNext(2);
        }
    });
    subject.Subscribe([&](int v) {
        log.push_back(Entry("b", v));
        if (v == 2) {
            last.Dispose();
        }
    });
    last = subject.Subscribe([&](int v) { log.push_back(Entry("c", v)); });
    subject.OnNext(1);
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, DestroyingTheSubjectEndsSubscriptionsAndTheirHandlesStaySafe) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    Disposable handle = subject->Subscribe([&](int) { ++calls; });
    auto observable = subject->AsObservable();
    subject.reset();
    EXPECT_TRUE(handle.IsDisposed());
    handle.Dispose();
    Disposable late = observable.Subscribe([&](int) { ++calls; });
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_EQ(calls, 0);
}

TEST(Subject, SubscriberMayDestroyTheSubjectDuringANotification) {
    auto subject = std::make_unique<Subject<int>>();
    Log log;
    Disposable later;
    subject->Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        subject.reset();
    });
    later = subject->Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(log, (Log{"a1"}));
    later.Dispose();
}

TEST(Subject, CompletionReachesEverySubscriberInOrderAndEndsTheStream) {
    Subject<int> subject;
    Log log;
    Disposable a = subject.Subscribe([&](int v) { log.push_back(Entry("a", v)); }, [&] { log.push_back("a end"); });
    subject.Subscribe([&](int v) { log.push_back(Entry("b", v)); }, [&] { log.push_back("b end"); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    subject.Subscribe([&](int v) { log.push_back(Entry("late", v)); }, [&] { log.push_back("late end"); });
    EXPECT_EQ(log, (Log{"a1", "b1", "a end", "b end", "late end"}));
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, UnitStreamTakesSubscribersWithoutArguments) {
    Subject<Unit> subject;
    int calls = 0;
    subject.Subscribe([&] { ++calls; });
    subject.Subscribe([&](Unit) { ++calls; });
    subject.OnNext();
    subject.OnNext(Unit{});
    EXPECT_EQ(calls, 4);
}

#ifdef TUNDRIX_COUNTS_ALLOCATIONS
std::atomic<long> allocations{0};
void CountMalloc(const volatile void*, size_t) { allocations.fetch_add(1, std::memory_order_relaxed); }
void IgnoreFree(const volatile void*) {}
#endif

TEST(Subject, SteadyNotificationsAllocateNothing) {
#ifdef TUNDRIX_COUNTS_ALLOCATIONS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree) != 0;
    ASSERT_TRUE(installed);
    Subject<std::string> subject;
    size_t total = 0;
    for (int i = 0; i < 8; ++i) {
        subject.Subscribe([&](const std::string& s) { total += s.size(); });
    }
    auto observable = subject.AsObservable();
    observable.Subscribe([&](const std::string& s) { total += s.size(); });
    const std::string text(100, 'x');  // longer than any small-string buffer
    subject.OnNext(text);
    const long before = allocations.load();
    for (int i = 0; i < 1000; ++i) {
        subject.OnNext(text);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(total, 1001u * 9u * 100u);
#else
    GTEST_SKIP() << "allocation counting needs the sanitizer build";
#endif
}

}  // namespace
