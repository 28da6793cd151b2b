#include "match/flow/lang_preference.h"

#include <map>
#include <string>

namespace {

// Held in memory until the preference store stands.
std::map<std::string, int>& Values() {
    static std::map<std::string, int> values;
    return values;
}

}  // namespace

bool LangPreference::HasChoice() { return Values().count(LangSettingByUserKey) != 0; }

int LangPreference::Choice() {
    auto found = Values().find(LangSettingByUserKey);
    return found == Values().end() ? 0 : found->second;
}

void LangPreference::SetChoice(int code) { Values()[LangSettingByUserKey] = code; }

void LangPreference::Save() {}

void LangPreference::DeleteChoice() { Values().erase(LangSettingByUserKey); }
