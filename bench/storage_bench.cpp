// Saving an enciphered key-value store against writing the same bytes with the bare atomic replace: the difference
// is what serialising and enciphering add to a save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_path.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/key_value_store.h"

namespace {

constexpr int kKeys = 50;

// A data directory on the real disk for the whole run, removed at exit.
const std::string& BenchDataDirectory() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tundrix-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            abort();
        }
        engine::DataDirectory::SetPath(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(engine::DataDirectory::Path(), ec);
        });
        return pattern;
    }();
    return path;
}

// A store of 50 keys with values of the kinds the game keeps: counts, fractions, flags, dates.
Corvane::Storages::KeyValueStore& FilledStore() {
    BenchDataDirectory();
    auto& store = Corvane::Storages::KeyValueStore::Get("DefaultKVS");
    if (store.Keys().empty()) {
        store.SetMultiKeysScope([&] {
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "statistic_" + std::to_string(i);
                switch (i % 4) {
                    case 0:
                        store.Set(key, i * 137);
                        break;
                    case 1:
                        store.Set(key, i * 0.37f);
                        break;
                    case 2:
                        store.Set(key, i % 3 == 0);
                        break;
                    default:
                        store.Set(key, std::string("12/27/2026 11:33:42"));
                        break;
                }
            }
        });
        store.SetAutoSave(false);
    }
    return store;
}

void SaveEncipheredStore(benchmark::State& state) {
    auto& store = FilledStore();
    int round = 0;
    for (auto _ : state) {
        store.Set("statistic_0", ++round);  // a change, so the save writes
        if (!store.Save()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.SetLabel(std::to_string(kKeys) + " keys");
}

void AtomicWriteOfTheSameBytes(benchmark::State& state) {
    auto& store = FilledStore();
    store.Set("statistic_0", 1);
    store.Save();
    std::string path = BenchDataDirectory() + "/ObjectStorage/DefaultKVS";
    std::string bytes = engine::AtomicFile::Read(path).data;
    for (auto _ : state) {
        if (!engine::AtomicFile::Replace(path, bytes)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}

// The part of a save that is not the write: the store's JSON, enciphered.
void SerialiseAndEncipherOnly(benchmark::State& state) {
    auto& store = FilledStore();
    static const Corvane::Enc enc(Corvane::IOUtility::CipherSettings::Instance().objectStoragePassword,
                                  "ObjectStorage");
    for (auto _ : state) {
        std::string text = enc.EncryptString(engine::Json(store).dump());
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(SaveEncipheredStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(AtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SerialiseAndEncipherOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
