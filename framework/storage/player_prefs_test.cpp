#include "framework/storage/player_prefs.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/test_storage.h"

namespace Corvane::IOUtility {
namespace {

struct LoginRecord {
    int loginDays = 0;
    std::string lastLogin;
    TUNDRIX_JSON_FIELDS(LoginRecord, loginDays, lastLogin)
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The enciphered form a value takes in the store, computed apart from PlayerPrefs.
    static std::string Enciphered(const std::string& text) {
        const auto& settings = CipherSettings::Instance();
        return Enc(settings.preferencePassword, settings.preferenceSalt).EncryptString(text);
    }
    static std::string StoredText(const std::string& key) {
        return engine::PreferenceStore::GetString(Enciphered(key), "<absent>");
    }
    // Puts a raw stored value under key, as a damaged or foreign store would hold it.
    static void StoreRaw(const std::string& key, const std::string& text) {
        engine::PreferenceStore::SetString(Enciphered(key), Enciphered(text));
    }
    static void Restart() { engine::PreferenceStore::ResetForTests(); }

    Storages::TestStorage storage;
};

TEST_F(PlayerPrefsTest, TheCipherSettingsHoldPasswordsOfTheirFixedLengths) {
    const auto& settings = CipherSettings::Instance();
    EXPECT_EQ(settings.preferencePassword.size(), CipherSettings::kPreferencePasswordLength);
    EXPECT_EQ(settings.preferenceSalt.size(), CipherSettings::kPreferenceSaltLength);
    EXPECT_EQ(settings.objectStoragePassword.size(), CipherSettings::kObjectStoragePasswordLength);
}

TEST_F(PlayerPrefsTest, EachTypeIsStoredAsItsTextWithKeyAndValueEnciphered) {
    PlayerPrefs::SetEncryptedString("name", "Snow");
    PlayerPrefs::SetEncryptedInt("plays", -12);
    PlayerPrefs::SetEncryptedFloat("volume", 0.1f);
    PlayerPrefs::SetEncryptedBool("vibration", true);
    PlayerPrefs::SetEncryptedBool("sound", false);
    PlayerPrefs::SetEncryptedObject("UserData", LoginRecord{3, "12/27/2026 11:33:42"});

    EXPECT_EQ(StoredText("name"), Enciphered("Snow"));
    EXPECT_EQ(StoredText("plays"), Enciphered("-12"));
    EXPECT_EQ(StoredText("volume"), Enciphered("0.1"));
    EXPECT_EQ(StoredText("vibration"), Enciphered("1"));
    EXPECT_EQ(StoredText("sound"), Enciphered("0"));
    EXPECT_EQ(StoredText("UserData"), Enciphered("{\"loginDays\":3,\"lastLogin\":\"12/27/2026 11:33:42\"}"));
    EXPECT_FALSE(engine::PreferenceStore::HasKey("name"));  // never under the plain key

    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("name", ""), "Snow");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("plays", 0), -12);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedFloat("volume", 0), 0.1f);
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool("vibration", false));
    EXPECT_FALSE(PlayerPrefs::LoadEncryptedBool("sound", true));
    auto record = PlayerPrefs::LoadEncryptedObject<LoginRecord>("UserData");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->loginDays, 3);
    EXPECT_EQ(record->lastLogin, "12/27/2026 11:33:42");
}

TEST_F(PlayerPrefsTest, MissingValuesGiveTheCallersDefault) {
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("absent", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedFloat("absent", 2.5f), 2.5f);
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool("absent", true));  // a default of true survives until false is written
    EXPECT_EQ(PlayerPrefs::LoadEncryptedObject<LoginRecord>("absent"), std::nullopt);
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("absent"));
}

TEST_F(PlayerPrefsTest, StoredTextsThatDoNotParseGiveTheDefaultAndAreKeptAsideWithAnErrorNamingTheKey) {
    StoreRaw("int", "abc");
    StoreRaw("float", "1,5");
    StoreRaw("bool", "true");  // only "1" is true
    StoreRaw("bool2", "2");
    StoreRaw("object", "not json");
    StoreRaw("count", "many");
    StoreRaw("empty", "");
    engine::LogCapture log;

    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("int", 7), 7);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedFloat("float", 2.5f), 2.5f);
    EXPECT_FALSE(PlayerPrefs::LoadEncryptedBool("bool", true));
    EXPECT_FALSE(PlayerPrefs::LoadEncryptedBool("bool2", true));
    EXPECT_EQ(PlayerPrefs::LoadEncryptedObject<LoginRecord>("object"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedInt("count", 4), 4);  // writes over the stored value
    for (const char* key : {"int", "float", "bool", "bool2", "object", "count"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("The preference ") + key + " "));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("kept as ") + key + ".unreadable"));
    }
    Restart();  // kept on the disk, not only in memory
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("int.unreadable", ""), "abc");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("object.unreadable", ""), "not json");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("count.unreadable", ""), "many");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("count", 0), 4);
    // An enciphered empty text is a stored value, not an absent one.
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("empty", "fallback"), "");
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("empty.unreadable"));
}

TEST_F(PlayerPrefsTest, AStoredValueThatDoesNotDecipherGivesTheDefaultAndIsKeptAsItWasStored) {
    const std::string foreign = Enc("other", "password").EncryptString("5");
    engine::PreferenceStore::SetString(Enciphered("broken"), "this is not base64!");
    engine::PreferenceStore::SetString(Enciphered("foreign"), foreign);
    engine::LogCapture log;

    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("broken", 7), 7);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("foreign", "fallback"), "fallback");
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool("foreign", true));
    EXPECT_EQ(PlayerPrefs::LoadEncryptedObject<LoginRecord>("foreign"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The preference broken cannot be deciphered"));
    EXPECT_EQ(StoredText("broken.unreadable"), "this is not base64!");
    EXPECT_EQ(StoredText("foreign.unreadable"), foreign);
    EXPECT_TRUE(PlayerPrefs::HasEncryptedKey("broken"));  // left as it was
}

TEST_F(PlayerPrefsTest, ARecordFieldOfAnotherTypeIsReportedByNameAndTheRecordKeptAside) {
    StoreRaw("login", R"({"loginDays": "three", "lastLogin": "20260101000000"})");
    engine::LogCapture log;
    auto record = PlayerPrefs::LoadEncryptedObject<LoginRecord>("login");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->loginDays, 0);
    EXPECT_EQ(record->lastLogin, "20260101000000");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The preference login holds a value of another type in loginDays"));
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("login.unreadable", ""),
              R"({"loginDays": "three", "lastLogin": "20260101000000"})");

    StoreRaw("whole", R"({"loginDays": 3.0, "lastLogin": "x", "extra": true})");
    engine::LogCapture quiet;
    EXPECT_EQ(PlayerPrefs::LoadEncryptedObject<LoginRecord>("whole")->loginDays, 3);
    EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0) << "a number of the same value and an unknown member are fine";
}

TEST_F(PlayerPrefsTest, SetStaysInMemoryUntilAFlush) {
    PlayerPrefs::SetEncryptedInt("coins", 10);
    PlayerPrefs::SaveEncryptedInt("gems", 3);  // flushes both
    PlayerPrefs::SetEncryptedInt("unsaved", 1);
    Restart();
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("coins", 0), 10);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("gems", 0), 3);
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("unsaved"));

    PlayerPrefs::SetEncryptedString("later", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString("later", ""), "x");
}

TEST_F(PlayerPrefsTest, LoadAndSaveWritesBackWhatItLoaded) {
    // An absent key with an empty default gives the empty text and writes nothing.
    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedString("id", ""), "");
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("id"));

    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedString("id", "first"), "first");
    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedInt("count", 4), 4);
    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedFloat("scale", 1.5f), 1.5f);
    EXPECT_TRUE(PlayerPrefs::LoadAndSaveEncryptedBool("flag", true));
    Restart();
    EXPECT_EQ(PlayerPrefs::LoadAndSaveEncryptedString("id", "second"), "first");
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("count", 0), 4);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedFloat("scale", 0), 1.5f);
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool("flag", false));
}

TEST_F(PlayerPrefsTest, DeleteRemovesEncipheredKeysAndDeleteAllThePlainOnesToo) {
    PlayerPrefs::SetEncryptedInt("a", 1);
    PlayerPrefs::SetEncryptedInt("b", 2);
    engine::PreferenceStore::SetString("LangSettingByUser", "ja");
    PlayerPrefs::DeleteEncryptedKey("a");
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasEncryptedKey("b"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("b"));
    EXPECT_FALSE(engine::PreferenceStore::HasKey("LangSettingByUser"));
}

TEST_F(PlayerPrefsTest, AFailedFlushIsNotReportedAsSuccess) {
    engine::AtomicFile::FailNextReplaceAtForTests(engine::AtomicFile::Step::Write);
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::SaveEncryptedBool("consent", true));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool("consent", false));
}

}  // namespace
}  // namespace Corvane::IOUtility
