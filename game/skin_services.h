#pragma once

// The skin service and the achievement table in the scene, with the bot models and the palette they use.
void BuildSkinServices();
// The achievement table's build, run after the scene's components woke and before they start.
void RegisterSkinServicesStartupHooks();
