#include "match/flow/lang_preference.h"

#include "engine/storage/preference_store.h"
#include "engine/text/number_text.h"

bool LangPreference::HasChoice() { return engine::PreferenceStore::HasKey(LangSettingByUserKey); }

int LangPreference::Choice() {
    int32_t code = 0;
    if (!engine::TryParseInt(engine::PreferenceStore::GetString(LangSettingByUserKey, "0"), code)) {
        return 0;
    }
    return code;
}

void LangPreference::SetChoice(int code) {
    engine::PreferenceStore::SetString(LangSettingByUserKey, engine::FormatInt(code));
}

void LangPreference::DeleteChoice() { engine::PreferenceStore::DeleteKey(LangSettingByUserKey); }

void LangPreference::Save() { engine::PreferenceStore::Save(); }
