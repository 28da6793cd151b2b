#include "match/flow/paramater_manager.h"

#include "match/flow/setting_manager.h"

bool ParamaterManager::UseNewUI() const { return SettingManager::Instance().EnableLevelSetting(); }
