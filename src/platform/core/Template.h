// Object templates and scene files: JSON object trees parsed strictly,
// instantiated into the running scenes.
//
// A node:
//   { "name": "Tank", "active": true, "tag": "Player", "layer": "Default",
//     "transform": { "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1] },
//     "components": [ { "type": "TankCtrl", "speed": 3, "turret": "Body/Turret" } ],
//     "children": [ ... ] }
// "rotation" holds Euler degrees. Other node keys are errors unless a module registered them
// (the user interface registers "rect"). A scene file is { "name": ..., "objects": [ nodes ] }.
//
// "template": "UIPrefab/X" makes the node a copy of that template's tree; the node's own
// keys then override it: name, active, tag and layer replace, each transform field given
// replaces, a registered key's object merges key by key, components and children are
// added after the template's. Scenes share their common parts this way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace core {

class Scene;
class GameObject;
class Transform;

struct TemplateComponent {
    const ComponentTypeInfo* type = nullptr;
    Json fields;  ///< checked against the type at parse time
};

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::vector<std::pair<std::string, Json>> extensions;  ///< registered node keys in file order
};

// A node key a module adds to the format. `makeTransform` (optional) supplies the
// node's transform type; `apply` writes the value once the object exists.
struct NodeKeyHandler {
    std::function<std::string(const Json&)> validate;
    std::function<std::unique_ptr<Transform>()> makeTransform;
    std::function<void(GameObject&, const Json&)> apply;
};
void RegisterNodeKey(std::string key, NodeKeyHandler handler);

// Parses a tree. On failure returns false and sets `error` naming the file and node path.
bool ParseTemplateNode(const Json& json, std::string_view file, const std::string& nodePath, TemplateNode& out,
                       std::string& error);

// Builds the tree of `node` under `parent` (or at the scene root of `scene`); hooks run
// once the whole tree exists.
GameObject* BuildTree(const TemplateNode& node, Transform* parent, Scene* scene);

// An object template loaded by resource path.
class TemplateAsset {
public:
    // Parses JSON text; null with `error` set on failure.
    static std::shared_ptr<TemplateAsset> Parse(std::string_view file, std::string_view text, std::string& error);
    // Loads "resources/<path>.json" from the asset roots.
    static std::shared_ptr<TemplateAsset> Load(std::string_view path, std::string& error);

    [[nodiscard]] const TemplateNode& root() const { return root_; }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    TemplateNode root_;
    std::string path_;
};

class SceneFile {
public:
    // Loads "scenes/<index>.json"; null with `error` set on failure.
    static std::shared_ptr<const SceneFile> Load(int buildIndex, std::string& error);
    static std::shared_ptr<SceneFile> Parse(std::string_view file, std::string_view text, std::string& error);

    std::string name;
    std::vector<TemplateNode> objects;

    void Instantiate(Scene& scene) const;
};

// Copies of templates and objects. The copy's root is named "<name>(Clone)".
GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Layer names by index (0 to 31), from "layers.json" in the asset roots.
namespace Layers {
[[nodiscard]] int NameToLayer(std::string_view name);  ///< -1 when unknown
[[nodiscard]] std::string LayerToName(int layer);       ///< "" when unnamed
void SetNames(std::vector<std::string> names);          ///< tests; empty re-reads layers.json
}  // namespace Layers

}  // namespace core
