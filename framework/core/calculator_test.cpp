#include "framework/core/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/time/time_span.h"
#include "framework/core/game_time_span.h"

namespace {

using Corvane::Calculator;
using Op = Calculator::CompareOperation;
using Bool = Calculator::BooleanOperation;

struct CompareCase {
    int left;
    Op op;
    int right;
    bool result;
};

TEST(Calculator, ComparesLeftAgainstRight) {
    const CompareCase cases[] = {
        {5, Op::GreaterThanOrEqualTo, 5, true}, {5, Op::Greater, 5, false},  {6, Op::Greater, 5, true},
        {5, Op::Equal, 5, true},                {5, Op::NotEqual, 5, false}, {4, Op::Less, 5, true},
        {5, Op::Less, 4, false},                {5, Op::LessThanOrEqualTo, 5, true},
        {6, Op::LessThanOrEqualTo, 5, false},   {4, Op::GreaterThanOrEqualTo, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Calculator::Calculate(c.left, c.op, c.right), c.result)
            << c.left << Calculator::ToMarkString(c.op) << c.right;
    }
}

TEST(Calculator, ComparesFloatsExactlyAndOtherOrderedTypes) {
    EXPECT_FALSE(Calculator::Calculate(1.0f, Op::Equal, 1.0000001f));
    EXPECT_TRUE(Calculator::Calculate(1.0f, Op::Less, 1.0000001f));
    EXPECT_TRUE(Calculator::Calculate(0.0f, Op::Equal, -0.0f));
    EXPECT_TRUE(Calculator::Calculate(NAN, Op::Equal, NAN));
    EXPECT_TRUE(Calculator::Calculate(NAN, Op::Less, -1e30f));
    EXPECT_TRUE(Calculator::Calculate(GameTimeSpan(GameTimeSpan::TimeUnit::Minutes, 90), Op::Greater,
                                      GameTimeSpan(GameTimeSpan::TimeUnit::Hours, 1)));
    EXPECT_TRUE(Calculator::Calculate(GameTimeSpan(GameTimeSpan::TimeUnit::Minutes, 60), Op::Equal,
                                      GameTimeSpan(GameTimeSpan::TimeUnit::Hours, 1)));
    EXPECT_TRUE(Calculator::Calculate(engine::TimeSpan(0, 0, 30), Op::LessThanOrEqualTo, engine::TimeSpan(0, 1, 0)));
    EXPECT_TRUE(Calculator::Calculate(std::string("abc"), Op::Less, std::string("abd")));
}

TEST(Calculator, CombinesBooleans) {
    for (bool a : {false, true}) {
        for (bool b : {false, true}) {
            EXPECT_EQ(Calculator::Calculate(a, Bool::And, b), a && b);
            EXPECT_EQ(Calculator::Calculate(a, Bool::Or, b), a || b);
            EXPECT_EQ(Calculator::Calculate(a, Bool::Xor, b), a != b);
        }
    }
}

TEST(Calculator, NamesItsOperations) {
    const std::vector<std::string> shortNames = {"EQ", "NOT", "GT", "LT", "GTE", "LTE"};
    const std::vector<std::string> marks = {"==", "!=", ">", "<", ">=", "<="};
    for (int op = 0; op < 6; ++op) {
        EXPECT_EQ(Calculator::ToShortString(static_cast<Op>(op)), shortNames[static_cast<size_t>(op)]);
        EXPECT_EQ(Calculator::ToMarkString(static_cast<Op>(op)), marks[static_cast<size_t>(op)]);
    }
    EXPECT_EQ(Calculator::MarkStringListOfCompareOp(), marks);
    EXPECT_EQ(&Calculator::MarkStringListOfCompareOp(), &Calculator::MarkStringListOfCompareOp());
}

TEST(Calculator, AnUnexpectedOperationIsLoggedAndGivesTrueOrNoText) {
    engine::LogCapture log;
    EXPECT_TRUE(Calculator::Calculate(1, static_cast<Op>(9), 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unexpected operation type 9"));
    EXPECT_TRUE(Calculator::Calculate(false, static_cast<Bool>(7), false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unexpected operation type 7"));
    EXPECT_EQ(Calculator::ToShortString(static_cast<Op>(-1)), "");
    EXPECT_EQ(Calculator::ToMarkString(static_cast<Op>(6)), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

}  // namespace
