// Loading assets by resource path and type, at once or as a request read later.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Log.h"

namespace core {

// A text resource ("resources/<path>.txt" or ".json").
struct TextAsset {
    std::string path;
    std::string text;
};

// A request whose done flag and asset are read on later frames.
template <typename T>
class ResourceRequest : public AsyncOperation {
public:
    [[nodiscard]] std::shared_ptr<T> asset() const { return asset_; }

private:
    friend class Resources;
    void Complete(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        Finish();
    }
    std::shared_ptr<T> asset_;
};

class Resources {
public:
    // Loads `path` (no extension) as T; null with `error` set when it cannot.
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(std::string_view path, std::string& error)>;

    // The module owning an asset type registers how it loads.
    template <typename T>
    static void RegisterLoader(Loader<T> loader) {
        Loaders()[std::type_index(typeid(T))] = std::make_shared<Loader<T>>(std::move(loader));
    }

    // Cached by type and path. A missing resource is logged and yields null.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto lit = Loaders().find(std::type_index(typeid(T)));
        if (lit == Loaders().end()) {
            ErrorChannel::Report(Str("no loader for the type of resource \"", path, "\""));
            return nullptr;
        }
        std::string error;
        std::shared_ptr<T> asset = (*std::static_pointer_cast<Loader<T>>(lit->second))(path, error);
        if (!asset) {
            ErrorChannel::Report(error.empty() ? Str("resource not found: \"", path, "\"") : error);
            return nullptr;
        }
        cache[key] = asset;
        return asset;
    }

    // Completes on a fixed frame schedule (the engine's resource-load frames).
    template <typename T>
    static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
        auto request = std::make_shared<ResourceRequest<T>>();
        std::string p(path);
        std::weak_ptr<ResourceRequest<T>> weak = request;
        Schedule(request, [weak, p] {
            if (auto r = weak.lock()) r->Complete(Load<T>(p));
        });
        return request;
    }

    // Drops cached assets nobody else holds.
    static void UnloadUnused();
    static void ClearCache();

private:
    static std::map<std::type_index, std::shared_ptr<void>>& Loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache();
    static void Schedule(std::shared_ptr<AsyncOperation> op, std::function<void()> complete);
};

// Registers core's own component types and resource loaders (templates, texts).
void RegisterCoreTypes();

}  // namespace core
