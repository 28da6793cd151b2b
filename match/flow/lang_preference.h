#pragma once

// The player's language choice, kept as the plain integer preference "LangSettingByUser".
class LangPreference {
public:
    static constexpr const char* LangSettingByUserKey = "LangSettingByUser";

    static bool HasChoice();
    // The stored code; 0 when the stored text is not a number.
    static int Choice();
    static void SetChoice(int code);
    // Forgets the choice, so the device's language decides again.
    static void DeleteChoice();
    // Writes the preferences to disk.
    static void Save();
};
