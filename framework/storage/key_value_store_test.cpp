#include "framework/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/test_storage.h"

namespace Corvane::Storages {
namespace {

namespace fs = std::filesystem;

struct TournamentRecord {
    int round = 0;
    std::vector<std::string> prizes;
    TUNDRIX_JSON_FIELDS(TournamentRecord, round, prizes)
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::string FilePath(const std::string& name) { return storage.Path() + "/ObjectStorage/" + name; }
    // The store file's content before enciphering; "<missing>" when there is no file.
    std::string PlainFile(const std::string& name) {
        auto file = engine::AtomicFile::Read(FilePath(name));
        if (file.status != engine::AtomicFile::ReadStatus::Ok) {
            return "<missing>";
        }
        return Cipher().DecryptString(file.data).value_or("<does not decipher>");
    }
    void WritePlainFile(const std::string& name, const std::string& json) {
        fs::create_directories(storage.Path() + "/ObjectStorage");
        std::ofstream(FilePath(name), std::ios::binary) << Cipher().EncryptString(json);
    }
    static Enc Cipher() { return Enc(IOUtility::CipherSettings::Instance().objectStoragePassword, "ObjectStorage"); }
    // A new run of the program: every cached store forgotten.
    static void Restart() { KeyValueStoreRepository::ResetForTests(); }

    TestStorage storage;
};

TEST_F(KeyValueStoreTest, TheFileHoldsTheKeysAndValuesAsTwoListsInTheOrderSet) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set<std::string>("a", "1");
    store.Set<std::string>("b", "x");
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["a","b"],"values":["1","x"]})");

    store.Set<std::string>("a", "2");  // replacing keeps the place
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["a","b"],"values":["2","x"]})");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(KeyValueStoreTest, EachTypeIsStoredAsItsInvariantText) {
    KeyValueStore& store = KeyValueStore::Get("types");
    store.SetMultiKeysScope([&] {
        store.Set("int", -42);
        store.Set("long", int64_t{9000000000});
        store.Set("float", 0.1f);
        store.Set("double", 2.5);
        store.Set("yes", true);
        store.Set("no", false);
        store.Set("text", std::string("snow"));
        store.Set("record", TournamentRecord{2, {"Hat", "Scarf"}});
    });
    EXPECT_EQ(PlainFile("types"), R"({"keys":["int","long","float","double","yes","no","text","record"],)"
                                  R"("values":["-42","9000000000","0.1","2.5","True","False","snow",)"
                                  R"("{\"round\":2,\"prizes\":[\"Hat\",\"Scarf\"]}"]})");

    Restart();
    KeyValueStore& again = KeyValueStore::Get("types");
    EXPECT_EQ(again.Get<int>("int"), -42);
    EXPECT_EQ(again.Get<int64_t>("long"), 9000000000);
    EXPECT_EQ(again.Get<float>("float"), 0.1f);
    EXPECT_EQ(again.Get<double>("double"), 2.5);
    EXPECT_TRUE(again.Get<bool>("yes"));
    EXPECT_FALSE(again.GetBool("no", true));
    EXPECT_EQ(again.Get<std::string>("text"), "snow");
    auto record = again.Get<TournamentRecord>("record");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->round, 2);
    EXPECT_EQ(record->prizes, (std::vector<std::string>{"Hat", "Scarf"}));
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheTypesDefaultOrTheCallers) {
    KeyValueStore& store = KeyValueStore::Get("empty");
    engine::LogCapture log;
    EXPECT_EQ(store.Get<int>("x"), 0);
    EXPECT_EQ(store.Get<float>("x"), 0.0f);
    EXPECT_FALSE(store.Get<bool>("x"));
    EXPECT_EQ(store.Get<std::string>("x"), "");
    EXPECT_EQ(store.Get<TournamentRecord>("x"), std::nullopt);
    EXPECT_EQ(store.Get<short>("x"), 0);
    EXPECT_EQ(store.GetInt("x", 7), 7);
    EXPECT_EQ(store.GetFloat("x", 1.5f), 1.5f);
    EXPECT_TRUE(store.GetBool("x", true));
    EXPECT_EQ(store.GetString("x", "fallback"), "fallback");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(FilePath("empty")));  // looking creates nothing
}

TEST_F(KeyValueStoreTest, TypedGetLogsATextThatDoesNotParseWhilePlainGettersFallBackSilently) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set<std::string>("n", "abc");
    store.Set<std::string>("record", "[1,2]");
    store.Set<short>("small", 5);
    engine::LogCapture log;

    EXPECT_EQ(store.GetInt("n", 7), 7);
    EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
    EXPECT_TRUE(store.GetBool("n", true));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(store.Get<int>("n"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(store.Get<bool>("n"));
    EXPECT_EQ(store.Get<TournamentRecord>("record"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);

    EXPECT_EQ(store.Get<short>("small"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unsupported primitive type:short"));
}

TEST_F(KeyValueStoreTest, TruthValuesAreWrittenTrueAndReadInAnyCase) {
    KeyValueStore& store = KeyValueStore::Get("flags");
    store.Set("on", true);
    EXPECT_EQ(store.Get<std::string>("on"), "True");
    store.Set<std::string>("lower", "true");
    store.Set<std::string>("upper", " FALSE ");
    EXPECT_TRUE(store.GetBool("lower", false));
    EXPECT_FALSE(store.GetBool("upper", true));
    EXPECT_TRUE(store.Get<bool>("lower"));
}

TEST_F(KeyValueStoreTest, OneNameIsOneStoreWhoseFileIsReadOnce) {
    WritePlainFile("DefaultKVS", R"({"keys":["exp"],"values":["120"]})");
    KeyValueStore& first = KeyValueStore::Get("DefaultKVS");
    EXPECT_EQ(first.GetInt("exp", 0), 120);

    WritePlainFile("DefaultKVS", R"({"keys":["exp"],"values":["999"]})");
    KeyValueStore& second = KeyValueStore::Get("DefaultKVS");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.GetInt("exp", 0), 120);
}

TEST_F(KeyValueStoreTest, SavingAnUnchangedStoreWritesNothing) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set("a", 1);
    fs::remove(FilePath("DefaultKVS"));
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(FilePath("DefaultKVS")));
}

TEST_F(KeyValueStoreTest, AScopeOfChangesWritesTheFileOnceAtItsEnd) {
    KeyValueStore& store = KeyValueStore::Get("stage");
    store.SetMultiKeysScope([&] {
        store.Set("plays", 1);
        store.Set("clears", 1);
        store.Remove("plays");
        EXPECT_FALSE(fs::exists(FilePath("stage")));
    });
    EXPECT_TRUE(store.AutoSave());
    EXPECT_EQ(PlainFile("stage"), R"({"keys":["clears"],"values":["1"]})");

    store.SetAutoSave(false);
    store.Set("later", 2);
    EXPECT_EQ(PlainFile("stage"), R"({"keys":["clears"],"values":["1"]})");
    store.SetMultiKeysScope([&] { store.Set("more", 3); });
    EXPECT_FALSE(store.AutoSave());
    EXPECT_EQ(PlainFile("stage"), R"({"keys":["clears","later","more"],"values":["1","2","3"]})");
}

TEST_F(KeyValueStoreTest, RemoveAllDeletesTheFileAndALaterSetStartsItAgain) {
    KeyValueStore& store = KeyValueStore::Get("tournament");
    store.Set("round", 3);
    store.Set("prize", std::string("Hat"));
    engine::LogCapture log;
    store.RemoveAll();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Remove all keys of KVS:tournament"));
    EXPECT_FALSE(fs::exists(FilePath("tournament")));
    EXPECT_FALSE(store.HasKey("round"));

    store.Set("round", 1);
    EXPECT_EQ(PlainFile("tournament"), R"({"keys":["round"],"values":["1"]})");
    EXPECT_EQ(&KeyValueStore::Get("tournament"), &store);
}

TEST_F(KeyValueStoreTest, RemoveTellsWhetherTheKeyExisted) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set("a", 1);
    store.Set("b", 2);
    EXPECT_TRUE(store.Remove("a"));
    EXPECT_FALSE(store.Remove("a"));
    store.Set("c", 3);
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["b","c"],"values":["2","3"]})");
}

TEST_F(KeyValueStoreTest, AStoreNameWithAColonIsTheFileNameUnchanged) {
    KeyValueStore::Get("StageData:0").Set("plays", 2);
    EXPECT_EQ(PlainFile("StageData:0"), R"({"keys":["plays"],"values":["2"]})");
}

TEST_F(KeyValueStoreTest, StoreNamesThatWouldLeaveTheDirectoryAreRefused) {
    for (const std::string name : {"", ".", "..", "../prefs", "a/b", "x\\y"}) {
        EXPECT_THROW(KeyValueStore::Get(name), std::invalid_argument) << name;
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableStoreFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string enciphered;  // the file's content as found
    };
    const Case cases[] = {
        {"not enciphered", "{\"keys\":[\"a\"],\"values\":[\"1\"]}"},
        {"not JSON", Cipher().EncryptString("{\"keys\":[\"a\"")},
        {"lists of different length", Cipher().EncryptString(R"({"keys":["a","b"],"values":["1"]})")},
        {"a list of numbers", Cipher().EncryptString(R"({"keys":["a"],"values":[1]})")},
        {"not an object", Cipher().EncryptString(R"(["a","1"])")},
    };
    for (const auto& c : cases) {
        Restart();
        fs::create_directories(storage.Path() + "/ObjectStorage");
        std::ofstream(FilePath("DefaultKVS"), std::ios::binary) << c.enciphered;
        engine::LogCapture log;

        KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
        EXPECT_TRUE(store.Keys().empty()) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Fail to parse json for key:DefaultKVS")) << c.what;
        EXPECT_EQ(engine::AtomicFile::Read(FilePath("DefaultKVS") + ".corrupt").data, c.enciphered) << c.what;

        store.Set("a", 5);
        EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["a"],"values":["5"]})") << c.what;
        EXPECT_EQ(engine::AtomicFile::Read(FilePath("DefaultKVS") + ".corrupt").data, c.enciphered) << c.what;
        fs::remove(FilePath("DefaultKVS") + ".corrupt");
    }
}

TEST_F(KeyValueStoreTest, ATornSaveLeavesTheOldFileWholeAndTheChangesPending) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set("exp", 100);
    // A leftover temporary file of an earlier crash changes nothing.
    std::ofstream(storage.Path() + "/ObjectStorage/.DefaultKVS.tmp-1-0", std::ios::binary) << "half a file";

    engine::AtomicFile::FailNextReplaceAtForTests(engine::AtomicFile::Step::Rename);
    engine::LogCapture log;
    store.Set("exp", 250);  // its save fails just before the rename
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["exp"],"values":["100"]})");
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("exp", 0), 250);

    Restart();  // as if the program had died there
    EXPECT_EQ(KeyValueStore::Get("DefaultKVS").GetInt("exp", 0), 100);
}

TEST_F(KeyValueStoreTest, AFailedSaveIsNotReportedAsSuccess) {
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.Set("exp", 100);
    store.SetAutoSave(false);
    store.Set("exp", 250);
    engine::AtomicFile::FailNextReplaceAtForTests(engine::AtomicFile::Step::Write);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["exp"],"values":["100"]})");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PlainFile("DefaultKVS"), R"({"keys":["exp"],"values":["250"]})");
}

TEST_F(KeyValueStoreTest, LoadingOverUnsavedChangesSaysSo) {
    WritePlainFile("DefaultKVS", R"({"keys":["exp"],"values":["120"]})");
    KeyValueStore& store = KeyValueStore::Get("DefaultKVS");
    store.SetAutoSave(false);
    store.Set("exp", 5);
    engine::LogCapture log;
    store.Load();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KVS:DefaultKVS is marked dirty"));
    EXPECT_EQ(store.GetInt("exp", 0), 120);
    EXPECT_FALSE(store.IsDirty());
}

}  // namespace
}  // namespace Corvane::Storages
