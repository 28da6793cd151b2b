#include "framework/collections/enumerable_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace {

using Corvane::EnumerableExtensions;

struct GroupCase {
    int value;
    const char* name;
};

TEST(EnumerableExtensions, NamesTheGroupThatHoldsAValue) {
    const std::vector<int> groups = {10, 20, 30, 40, 50};
    const GroupCase cases[] = {{5, "0~10"},   {10, "0~10"},  {11, "10~20"}, {50, "40~50"},
                               {51, "50~"},   {-3, "0~10"},  {0, "0~10"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, c.value), c.name) << c.value;
    }
    EXPECT_EQ(EnumerableExtensions::GetGroupName(std::vector<int>{}, 12), "0~");
    EXPECT_EQ(EnumerableExtensions::GetGroupName(std::vector<float>{}, 12.5f), "0~");
}

TEST(EnumerableExtensions, NamesFloatGroupsInTheInvariantText) {
    const std::vector<float> groups = {0.5f, 1.5f, 10.0f, 1e10f};
    EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, 0.2f), "0~0.5");
    EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, 1.0f), "0.5~1.5");
    EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, 1.5f), "0.5~1.5");
    EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, 11.0f), "10~1E+10");
    EXPECT_EQ(EnumerableExtensions::GetGroupName(groups, 2e10f), "1E+10~");
}

class RandomChoice : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(20260127); }
};

TEST_F(RandomChoice, NeverDrawsAnIndexWhoseRateIsZeroOrLess) {
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<int>{0, 0, 3}), 2);
        ASSERT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<float>{0, 0, 3}), 2);
        ASSERT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<float>{-5, 0.25f, 0}), 1);
    }
}

TEST_F(RandomChoice, GivesMinusOneWithoutAPositiveTotal) {
    EXPECT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<int>{0, -1}), -1);
    EXPECT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<float>{0, -1}), -1);
    EXPECT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<int>{}), -1);
    EXPECT_EQ(EnumerableExtensions::GetRandomIndex(std::vector<float>{}), -1);
}

TEST_F(RandomChoice, DrawsInProportionToTheRates) {
    int counts[3] = {};
    for (int i = 0; i < 8000; ++i) {
        counts[EnumerableExtensions::GetRandomIndex(std::vector<float>{1, 0, 3})]++;
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.03);
    int big[2] = {};
    for (int i = 0; i < 1000; ++i) {
        // The sum of these does not fit an int.
        big[EnumerableExtensions::GetRandomIndex(std::vector<int>{INT_MAX, INT_MAX})]++;
    }
    EXPECT_NEAR(big[0] / 1000.0, 0.5, 0.08);
}

TEST(EnumerableExtensions, RefusesNegativeRatesWithAnError) {
    engine::LogCapture log;
    EXPECT_TRUE(EnumerableExtensions::IsValidRates(std::vector<float>{1, 0, 2.5f}));
    EXPECT_TRUE(EnumerableExtensions::IsValidRates(std::vector<int>{}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(EnumerableExtensions::IsValidRates(std::vector<int>{1, -1}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "配列の中に負の値が存在します。"));
}

struct GroupsCase {
    std::vector<int> groups;
    const char* error;  // none when valid
};

TEST(EnumerableExtensions, ValidatesGroupsInTheOrderNegativeRepeatedAscending) {
    const GroupsCase cases[] = {
        {{}, nullptr},
        {{0, 10, 20}, nullptr},
        {{-1, 2}, "配列の中に負の値が存在します。"},
        {{3, -1, 3}, "配列の中に負の値が存在します。"},
        {{1, 3, 1}, "配列の中に同じ値が複数存在します。"},
        {{2, 2}, "配列の中に同じ値が複数存在します。"},
        {{2, 1}, "配列が昇順にソートされていません。"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(EnumerableExtensions::IsValidGroups(c.groups), c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.error;
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        }
    }
    engine::LogCapture log;
    EXPECT_FALSE(EnumerableExtensions::IsValidGroups(std::vector<float>{0.5f, 0.25f}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "配列が昇順にソートされていません。"));
}

TEST_F(RandomChoice, SamplesEveryElementAndDefaultsForNone) {
    const std::vector<std::string> names = {"a", "b", "c"};
    std::string seen;
    for (int i = 0; i < 300; ++i) {
        const std::string pick = EnumerableExtensions::Sample(names);
        if (seen.find(pick) == std::string::npos) {
            seen += pick;
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(EnumerableExtensions::SampleOrDefault(std::vector<std::string>{}), "");
    EXPECT_EQ(EnumerableExtensions::SampleOrDefault(std::vector<int>{7}), 7);
    EXPECT_THROW(EnumerableExtensions::Sample(std::vector<int>{}), std::invalid_argument);
}

TEST_F(RandomChoice, ShuffleIsAPermutationThatTheSeedRepeats) {
    const std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto first = EnumerableExtensions::Shuffle(values);
    EXPECT_NE(first, values);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), values.begin()));
    engine::Random::InitState(20260127);
    EXPECT_EQ(EnumerableExtensions::Shuffle(values), first);
    EXPECT_TRUE(EnumerableExtensions::Shuffle(std::vector<int>{}).empty());
}

}  // namespace

namespace {

TEST(EnumerableExtensionsAlive, DestroyedObjectsAndComponentsOnDestroyedObjectsAreLeftOut) {
    engine::Scene scene;
    auto& a = engine::GameObject::Create("A");
    auto& b = engine::GameObject::Create("B");
    auto& ta = a.transform();
    auto& tb = b.transform();
    engine::Destroy(&b);
    EXPECT_EQ(Corvane::EnumerableExtensions::AliveObjects(std::vector<engine::GameObject*>{&a, &b}),
              (std::vector<engine::GameObject*>{&a}));
    EXPECT_EQ(Corvane::EnumerableExtensions::Alives(std::vector<engine::Transform*>{&ta, &tb}),
              (std::vector<engine::Transform*>{&ta}));
}

}  // namespace
