// Loads the pictures, templates and texts the game packs as bundles: tank icons,
// flags, player heads, the in-match tip template, text files.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/frame/AssetbundleLoader.h"
#include "platform/core/Log.h"

namespace core {
class GameObject;
}

class SimpleLoader {
public:
    SimpleLoader() = delete;

    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> Load(const std::string& path) {
        core::Logger::Error("SimpleLoader path:" + path);
        return AssetbundleLoader::LoadRes<T>(path);
    }

    // "UI/Resources/TankICON/<path>.png"
    [[nodiscard]] static std::shared_ptr<render::Sprite> LoadTankIcon(const std::string& path);
    // "UI/Resources/flag/<path>.png"
    [[nodiscard]] static std::shared_ptr<render::Sprite> LoadFlag(const std::string& path);
    // "ui/resources/ui/head/<id>.png"; "UI/head/" is removed from `path` first, so a
    // head's resource path and its bare id load the same picture.
    [[nodiscard]] static std::shared_ptr<render::Sprite> LoadHead(const std::string& path);
    // "prefab/<path>.prefab"
    [[nodiscard]] static std::shared_ptr<core::TemplateAsset> LoadTemplate(const std::string& path);
    // A copy of the template `path` + `suffix`; null when it does not load.
    static core::GameObject* InstantiateTemplate(const std::string& path, const std::string& suffix);
    // The file `path` under the download folder when the version file lists it, else
    // under the shipped bundles; nothing (with a line) when it does not exist.
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);
};
