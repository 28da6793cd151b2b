#pragma once

#include <string_view>

#include "sdk/sdk_config.h"

namespace sdk {

// How an SDK's asynchronous task ended, as the SDKs report it.
enum class TaskStatus { Completed, Canceled, Faulted };

// The status as the SDKs spell it in their own texts.
constexpr std::string_view TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Completed:
            return "RanToCompletion";
        case TaskStatus::Canceled:
            return "Canceled";
        case TaskStatus::Faulted:
            return "Faulted";
    }
    return "Faulted";
}

constexpr TaskStatus StatusOf(TaskOutcome outcome) {
    switch (outcome) {
        case TaskOutcome::Ok:
            return TaskStatus::Completed;
        case TaskOutcome::Canceled:
            return TaskStatus::Canceled;
        case TaskOutcome::Failure:
            return TaskStatus::Faulted;
    }
    return TaskStatus::Faulted;
}

}  // namespace sdk
