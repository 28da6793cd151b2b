#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Corvane {

// A comparison or a boolean operation chosen by data (show conditions, authored achievements).
class Calculator {
public:
    enum class CompareOperation : int32_t {
        Equal = 0,
        NotEqual = 1,
        Greater = 2,
        Less = 3,
        GreaterThanOrEqualTo = 4,
        LessThanOrEqualTo = 5,
    };
    enum class BooleanOperation : int32_t { And = 0, Or = 1, Xor = 2 };

    // left against right by T's ordering; floats compare exactly, with NaN equal to NaN and below every number.
    // An operation outside the six logs "unexpected operation type {0}" and gives true.
    template <typename T>
    static bool Calculate(const T& left, CompareOperation operation, const T& right) {
        switch (operation) {
            case CompareOperation::Equal: return Order(left, right) == 0;
            case CompareOperation::NotEqual: return Order(left, right) != 0;
            case CompareOperation::Greater: return Order(left, right) > 0;
            case CompareOperation::Less: return Order(left, right) < 0;
            case CompareOperation::GreaterThanOrEqualTo: return Order(left, right) >= 0;
            case CompareOperation::LessThanOrEqualTo: return Order(left, right) <= 0;
        }
        ReportUnexpected(static_cast<int32_t>(operation));
        return true;
    }

    // And, or, exclusive or. An operation outside the three logs the error and gives true.
    static bool Calculate(bool left, BooleanOperation operation, bool right);

    // "EQ", "NOT", "GT", "LT", "GTE", "LTE"; empty, with the error, for another operation.
    static std::string ToShortString(CompareOperation operation);
    // "==", "!=", ">", "<", ">=", "<="; empty, with the error, for another operation.
    static std::string ToMarkString(CompareOperation operation);
    // The six marks in the order of the operations, built once.
    static const std::vector<std::string>& MarkStringListOfCompareOp();

private:
    static void ReportUnexpected(int32_t operation);

    template <typename T>
    static int Order(const T& left, const T& right) {
        if constexpr (std::is_floating_point_v<T>) {
            if (left < right) {
                return -1;
            }
            if (left > right) {
                return 1;
            }
            if (left == right) {
                return 0;
            }
            const bool leftNan = std::isnan(left);
            const bool rightNan = std::isnan(right);
            return leftNan == rightNan ? 0 : (leftNan ? -1 : 1);
        } else if constexpr (std::three_way_comparable<T>) {
            const auto order = left <=> right;
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        } else {
            return left < right ? -1 : (right < left ? 1 : 0);
        }
    }
};

}  // namespace Corvane
