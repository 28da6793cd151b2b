#include "framework/core/runtime_initializer.h"

#include <clocale>
#include <locale>

#include "framework/core/main_thread_action_container.h"

namespace Corvane {

void RuntimeInitializer::InitializeBeforeSceneLoad() {
    // Every number and date is written and read in the invariant culture from here on.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");

    // Worker-thread answers reach the game through the queue, so it must exist before any service can start one.
    MainThreadActionContainer::Instance();

    // The services join here, in this order, as they are built: consent (which starts the ads, the analytics and
    // the remote-configuration fetch), re-engagement notifications and cross-promotion when their settings exist,
    // the asset-based achievements, the attribution milestones, and last the login.
}

}  // namespace Corvane
