#include "services/analytics/filters/event_key_filter.h"

#include <gtest/gtest.h>

namespace Corvane::Analytics {
namespace {

// Counts how often it was asked, answering as told.
class AskedFilter final : public EventKeyFilter {
public:
    explicit AskedFilter(bool answer) : answer(answer) {}
    bool IsTargetEventKey(const IEventKey&) const override {
        ++asked;
        return answer;
    }
    bool answer;
    mutable int asked = 0;
};

const EventKey<> none("none");
const EventKey<int32_t> one("one", "a");
const EventKey<int32_t, bool> two("two", "a", "b");

TEST(EventKeyFilters, AcceptByArityAndByName) {
    AllFilter all;
    ZeroArgFilter zero;
    OneArgFilter single;
    EventNameFilter names{"one", "two"};
    for (const IEventKey* key : std::initializer_list<const IEventKey*>{&none, &one, &two}) {
        EXPECT_TRUE(all.IsTargetEventKey(*key));
        EXPECT_EQ(zero.IsTargetEventKey(*key), key == &none);
        EXPECT_EQ(single.IsTargetEventKey(*key), key == &one);
        EXPECT_EQ(names.IsTargetEventKey(*key), key != &none);
    }
    EXPECT_FALSE((EventNameFilter{"ONE"}).IsTargetEventKey(one));  // names match exactly
}

TEST(EventKeyFilters, NameFilterGivenASetFollowsLaterChangesToIt) {
    auto set = std::make_shared<EventNameFilter::NameSet>();
    EventNameFilter filter{std::shared_ptr<const EventNameFilter::NameSet>(set)};
    EXPECT_FALSE(filter.IsTargetEventKey(one));
    set->insert("one");
    EXPECT_TRUE(filter.IsTargetEventKey(one));
}

TEST(EventKeyFilters, AndAsksInOrderAndStopsAtTheFirstRejection) {
    auto yes = std::make_shared<AskedFilter>(true);
    auto no = std::make_shared<AskedFilter>(false);
    auto later = std::make_shared<AskedFilter>(true);
    AndFilter conjunction({yes, no, later});
    EXPECT_FALSE(conjunction.IsTargetEventKey(one));
    EXPECT_EQ(yes->asked, 1);
    EXPECT_EQ(no->asked, 1);
    EXPECT_EQ(later->asked, 0);
    EXPECT_TRUE(AndFilter().IsTargetEventKey(one));  // an empty conjunction accepts everything
}

TEST(EventKeyFilters, NestedConjunctionsAreFlattenedAndDoubleNegationUndone) {
    auto a = std::make_shared<AllFilter>();
    auto b = std::make_shared<ZeroArgFilter>();
    auto c = std::make_shared<OneArgFilter>();
    auto inner = EventKeyFilterExtensions::And(a, b);
    AndFilter outer;
    outer.AddFilter(inner).AddFilter(c);
    ASSERT_EQ(outer.Filters().size(), 3u);
    EXPECT_EQ(outer.Filters()[0], a);
    EXPECT_EQ(outer.Filters()[2], c);

    auto negated = EventKeyFilterExtensions::Not(c);
    EXPECT_TRUE(negated->IsTargetEventKey(none));
    EXPECT_FALSE(negated->IsTargetEventKey(one));
    EXPECT_EQ(EventKeyFilterExtensions::Not(negated), c);
}

}  // namespace
}  // namespace Corvane::Analytics
