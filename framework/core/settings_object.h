#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/resources/resources.h"

namespace Corvane {

// A service with a one-time initialisation: Init returns at once when IsInitialized is already true.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
};

// Forgets every loaded settings asset, so that the next Instance loads it anew. Tests call it between cases.
class SettingsObjects {
public:
    static void ResetAll();
    static void RegisterReset(std::function<void()> reset);
};

template <typename T>
concept ReadableSettings = requires(const engine::Json& j, T& t) { from_json(j, t); };

// Base of the settings singletons: a data asset under resources/Settings named after the type.
// T declares `static constexpr std::string_view TypeName` (its short name) and its fields with TUNDRIX_JSON_FIELDS.
template <typename T>
class SettingsObject : public IInitializable {
public:
    static constexpr std::string_view SettingsDirectory = "Settings";

    static T& Instance() {
        if (!instance) {
            instance = Load();
            SettingsObjects::RegisterReset([] { instance.reset(); });
            instance->Init();
        }
        return *instance;
    }

    // Whether the asset is present among the resources; reads it anew on every call and registers nothing.
    static bool Exists() { return LoadFromResources() != nullptr; }

    static bool IsLoaded() { return instance != nullptr; }

    bool IsInitialized() const override { return isInitialized; }
    void SetInitialized(bool value) { isInitialized = value; }

    static std::string GetResourcesPath() { return std::string(SettingsDirectory) + "/" + std::string(T::TypeName); }

protected:
    bool isInitialized = false;

private:
    static std::unique_ptr<T> Load() {
        auto loaded = LoadFromResources();
        return loaded ? std::move(loaded) : Create();
    }

    static std::unique_ptr<T> LoadFromResources() {
        auto json = engine::Resources::Load(GetResourcesPath());
        if (!json || !json->is_object()) {
            return nullptr;
        }
        auto asset = std::make_unique<T>();
        if constexpr (ReadableSettings<T>) {
            from_json(*json, *asset);
        }
        return asset;
    }

    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }

    static inline std::unique_ptr<T> instance;
};

}  // namespace Corvane
