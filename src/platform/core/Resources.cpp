// Resource cache, core loaders and core type registration.
#include "platform/core/Resources.h"

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace core {

// Keeps the loaders and loaded assets in two static maps, built on first use, and registers core's
// own loaders. Values are type-erased, and the type in the key tells the templates in the header
// what to cast back to. A load tries the cache first, then the loader, and stores only successes.
std::map<std::type_index, std::shared_ptr<void>>& Resources::Loaders() {
    static std::map<std::type_index, std::shared_ptr<void>> loaders;
    return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}

void Resources::Schedule(std::shared_ptr<AsyncOperation> op, std::function<void()> complete) {
    Engine& e = Engine::Current();
    e.ScheduleOperation(std::move(op), e.resourceLoadFrames(), std::move(complete));
}

void Resources::UnloadUnused() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own reference; one outside holder makes it 2 and the asset
        // stays.
        if (it->second.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

// Holders keep their assets, but the next load of the same path builds a second copy.
void Resources::ClearCache() { Cache().clear(); }

void RegisterCoreTypes() {
    RegisterType<Transform>("Transform");
    Resources::RegisterLoader<TemplateAsset>([](std::string_view path, std::string& error) {
        return TemplateAsset::Load(path, error);
    });
    Resources::RegisterLoader<TextAsset>([](std::string_view path, std::string& error) -> std::shared_ptr<TextAsset> {
        if (!IsSafeRelativePath(path)) {
            error = Str("refused resource path \"", path, "\"");
            return nullptr;
        }
        // The first match wins: "a/b" tries resources/a/b.txt, then .json, then .bytes, so a .txt
        // hides its siblings.
        for (const char* ext : {".txt", ".json", ".bytes"}) {
            if (auto text = ReadAssetText(Str("resources/", path, ext))) {
                auto asset = std::make_shared<TextAsset>();
                asset->path = std::string(path);
                asset->text = std::move(*text);
                return asset;
            }
        }
        error = Str("text resource not found: \"", path, "\"");
        return nullptr;
    });
}

}  // namespace core
