#include "services/analytics/analytics_manager.h"

#include <algorithm>
#include <exception>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "services/analytics/adapters/adjust_analytics_adapter.h"
#include "services/analytics/adapters/engine_analytics_adapter.h"
#include "services/analytics/adapters/facebook_analytics_adapter.h"
#include "services/analytics/adapters/firebase_analytics_adapter.h"
#include "services/analytics/adapters/log_analytics_adapter.h"
#include "services/analytics/analytics_services.h"

namespace Corvane::Analytics {
namespace {
std::unique_ptr<AnalyticsManager>& Slot() {
    static std::unique_ptr<AnalyticsManager> instance;
    return instance;
}
}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    auto& instance = Slot();
    if (!instance) {
        instance = CreateForBuild(engine::Platform::Values().isDevelopmentBuild);
    }
    return *instance;
}

void AnalyticsManager::ResetInstance() { Slot().reset(); }

std::unique_ptr<AnalyticsManager> AnalyticsManager::CreateForBuild(bool developmentBuild) {
    auto manager = std::make_unique<AnalyticsManager>();
    manager->AddAdapter(std::make_shared<Adapters::LogAnalyticsAdapter>());
    if (developmentBuild) {
        manager->AddAdapter(Adapters::FirebaseAnalyticsAdapter::CreateDefault());
    } else {
        manager->AddAdapter(Adapters::AdjustAnalyticsAdapter::CreateDefault());
        manager->AddAdapter(Adapters::FirebaseAnalyticsAdapter::CreateDefault());
        manager->AddAdapter(Adapters::FacebookAnalyticsAdapter::CreateDefault());
        manager->AddAdapter(Adapters::EngineAnalyticsAdapter::CreateDefault());
    }
    return manager;
}

void AnalyticsManager::AddAdapter(std::shared_ptr<AnalyticsAdapter> adapter) {
    if (adapter && adapter.get() != this) {
        adapters.push_back(std::move(adapter));
    }
}

void AnalyticsManager::RemoveAdapter(const AnalyticsAdapter* adapter) {
    if (!adapter) {
        return;
    }
    std::erase_if(adapters, [adapter](const auto& a) { return a.get() == adapter; });
}

void AnalyticsManager::Activate(bool active) {
    activatedWithConsent = active;
    const auto targets = adapters;
    for (const auto& adapter : targets) {
        adapter->Activate(active);
    }
}

void AnalyticsManager::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
    AnalyticsServices::Instance().SendAdRevenueEvent(revenue);
}

bool AnalyticsManager::DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) {
    // A copy, so that an adapter added or removed by a send changes the next event's targets, not this one's.
    const auto targets = adapters;
    bool result = false;
    for (const auto& adapter : targets) {
        try {
            result = adapter->DoSendEvent(key, parameters) || result;
        } catch (const std::exception& failure) {
            engine::Log::Warning(engine::Format("Fail to send event:{0} @ {1}", key.ToString(), adapter->TypeName()));
            engine::Log::Warning(failure.what());
        } catch (...) {
            engine::Log::Warning(engine::Format("Fail to send event:{0} @ {1}", key.ToString(), adapter->TypeName()));
            engine::Log::Warning("unknown failure");
        }
    }
    return result;
}

}  // namespace Corvane::Analytics
