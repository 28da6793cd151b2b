#include "framework/core/calculator.h"

#include "engine/log/format.h"
#include "engine/log/log.h"

namespace Corvane {

void Calculator::ReportUnexpected(int32_t operation) {
    engine::Log::Error(engine::Format("unexpected operation type {0}", operation));
}

bool Calculator::Calculate(bool left, BooleanOperation operation, bool right) {
    switch (operation) {
        case BooleanOperation::And: return left && right;
        case BooleanOperation::Or: return left || right;
        case BooleanOperation::Xor: return left != right;
    }
    ReportUnexpected(static_cast<int32_t>(operation));
    return true;
}

std::string Calculator::ToShortString(CompareOperation operation) {
    switch (operation) {
        case CompareOperation::Equal: return "EQ";
        case CompareOperation::NotEqual: return "NOT";
        case CompareOperation::Greater: return "GT";
        case CompareOperation::Less: return "LT";
        case CompareOperation::GreaterThanOrEqualTo: return "GTE";
        case CompareOperation::LessThanOrEqualTo: return "LTE";
    }
    ReportUnexpected(static_cast<int32_t>(operation));
    return "";
}

std::string Calculator::ToMarkString(CompareOperation operation) {
    switch (operation) {
        case CompareOperation::Equal: return "==";
        case CompareOperation::NotEqual: return "!=";
        case CompareOperation::Greater: return ">";
        case CompareOperation::Less: return "<";
        case CompareOperation::GreaterThanOrEqualTo: return ">=";
        case CompareOperation::LessThanOrEqualTo: return "<=";
    }
    ReportUnexpected(static_cast<int32_t>(operation));
    return "";
}

const std::vector<std::string>& Calculator::MarkStringListOfCompareOp() {
    static const std::vector<std::string> marks = [] {
        std::vector<std::string> list;
        for (int32_t op = 0; op <= static_cast<int32_t>(CompareOperation::LessThanOrEqualTo); ++op) {
            list.push_back(ToMarkString(static_cast<CompareOperation>(op)));
        }
        return list;
    }();
    return marks;
}

}  // namespace Corvane
