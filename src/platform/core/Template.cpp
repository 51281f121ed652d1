// Strict template parsing, tree building, cloning and the layer-name table.
#include "platform/core/Template.h"

#include <algorithm>
#include <map>

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchList.h"
#include "platform/core/Transform.h"

namespace core {
namespace {

// Turns JSON into checked TemplateNode trees, turns those trees into live objects, and copies
// objects that already exist. Parsing is strict: an unknown key, component type or field fails
// with the file and node path, so building can rely on what a tree holds. Building and cloning
// both make all objects and components first with hooks suspended, then bind references, which may
// point at something made later, and resume hooks last. Parsing and building share one registry of
// extra node keys, so a key's handler must be registered before a template using it is parsed. The
// layer-name table at the end serves the parser and is read from its file on first use.
std::map<std::string, NodeKeyHandler, std::less<>>& NodeKeys() {
    static std::map<std::string, NodeKeyHandler, std::less<>> keys;
    return keys;
}

std::string Where(std::string_view file, const std::string& nodePath) {
    return Str(file, ": ", nodePath.empty() ? std::string("/") : nodePath);
}

// The result is false in every case, so a caller can fill the error and leave in one return
// statement.
bool Fail(std::string& error, std::string_view file, const std::string& nodePath, const std::string& what) {
    error = Str(Where(file, nodePath), ": ", what);
    return false;
}

bool ParseText(std::string_view file, std::string_view text, Json& out, std::string& error) {
    JsonParse<Json> parsed = ParseJson(text);
    if (!parsed.Ok()) {
        error = Str(file, ": ", parsed.error);
        return false;
    }
    // Reached only on success; a failed parse leaves out as it was.
    out = std::move(*parsed.tree);
    return true;
}

}  // namespace

// Registering a key again replaces its handler. A handler under a built-in name such as "tag" is
// not consulted, since parsing skips those names first.
void RegisterNodeKey(std::string key, NodeKeyHandler handler) { NodeKeys()[std::move(key)] = std::move(handler); }

namespace {

// Templates being expanded, innermost last: one that reaches itself would never end.
std::vector<std::string>& ExpandingTemplates() {
    // Static because the nesting runs through TemplateAsset::Load, which has no parameter to carry
    // the list.
    static std::vector<std::string> stack;
    return stack;
}

// Starts `out` as a copy of the template's root; the node's own keys then override it.
bool ExpandTemplate(const Json& value, std::string_view file, const std::string& parentPath, TemplateNode& out,
                    std::string& error) {
    if (!value.is_string() || value.get<std::string>().empty())
        return Fail(error, file, parentPath, "\"template\" must be a resource path");
    const std::string path = value.get<std::string>();
    auto& stack = ExpandingTemplates();
    // The outermost template is not on the stack itself, so a loop may be found one round later.
    // Loading A, which uses B, which uses A: B is added, then A, and the second request for B is
    // refused.
    if (std::find(stack.begin(), stack.end(), path) != stack.end())
        return Fail(error, file, parentPath, Str("template \"", path, "\" includes itself"));
    // The path stays on the stack only while its file loads, so two sibling nodes may use the same
    // template.
    stack.push_back(path);
    std::string inner;
    auto asset = TemplateAsset::Load(path, inner);
    // Popped before the result is tested, so a failed load leaves the stack balanced.
    stack.pop_back();
    if (!asset) return Fail(error, file, parentPath, Str("template \"", path, "\": ", inner));
    // Copies the whole root with its components and children, so the node's own lists are added to
    // these.
    out = asset->root();
    return true;
}

// A registered key given by both the template and the node: objects merge key by
// key (the node's win), anything else is replaced.
void SetExtension(TemplateNode& out, const std::string& key, const Json& value) {
    for (auto& [k, v] : out.extensions) {
        if (k != key) continue;
        if (v.is_object() && value.is_object()) {
            // Merges one level only. Template {"a":1,"b":2} with node {"b":3} gives {"a":1,"b":3},
            // but an object nested inside a field is replaced whole.
            for (auto f = value.begin(); f != value.end(); ++f) v[f.key()] = f.value();
        } else {
            v = value;
        }
        return;
    }
    // New keys go to the end, so the template's keys are applied before those the node adds.
    out.extensions.emplace_back(key, value);
}

}  // namespace

// On failure out may be partly filled; callers in this code then drop it. Keys absent from the
// JSON leave out unchanged, which is how a template's values survive.
bool ParseTemplateNode(const Json& json, std::string_view file, const std::string& parentPath, TemplateNode& out,
                       std::string& error) {
    if (!json.is_object()) return Fail(error, file, parentPath, "a node must be an object");
    // Must come first, because it overwrites all of out.
    if (auto it = json.find("template"); it != json.end()) {
        if (!ExpandTemplate(*it, file, parentPath, out, error)) return false;
    }
    if (auto it = json.find("name"); it != json.end()) {
        if (!it->is_string()) return Fail(error, file, parentPath, "\"name\" must be a text");
        out.name = it->get<std::string>();
    }
    // The name is read before this so that later errors can give the node's full path, such as
    // "/Tank/Turret". A node without a name of its own uses its template's.
    const std::string path = parentPath + "/" + out.name;
    // Names handled by the code below. A new built-in key has to be added here too, or the next
    // loop refuses it as unknown.
    static const char* known[] = {"name", "active", "tag", "layer", "transform", "components", "children", "template"};
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (ok) continue;
        auto ext = NodeKeys().find(it.key());
        if (ext == NodeKeys().end()) return Fail(error, file, path, Str("unknown node key \"", it.key(), "\""));
        // A handler without validate accepts any value; otherwise an empty answer means the value
        // is good.
        if (ext->second.validate) {
            std::string why = ext->second.validate(it.value());
            if (!why.empty()) return Fail(error, file, path, Str("\"", it.key(), "\": ", why));
        }
        SetExtension(out, it.key(), it.value());
    }
    if (auto it = json.find("active"); it != json.end()) {
        if (!it->is_boolean()) return Fail(error, file, path, "\"active\" must be true or false");
        out.active = it->get<bool>();
    }
    if (auto it = json.find("tag"); it != json.end()) {
        if (!it->is_string()) return Fail(error, file, path, "\"tag\" must be a text");
        out.tag = it->get<std::string>();
    }
    if (auto it = json.find("layer"); it != json.end()) {
        if (it->is_number_integer()) {
            out.layer = it->get<int>();
            // The same range as the limit of 32 names in the layer table.
            if (out.layer < 0 || out.layer > 31) return Fail(error, file, path, "\"layer\" must be 0 to 31");
        } else if (it->is_string()) {
            // The name becomes a number while parsing, so a later SetNames does not change
            // templates already parsed.
            out.layer = Layers::NameToLayer(it->get<std::string>());
            if (out.layer < 0) return Fail(error, file, path, Str("unknown layer \"", it->get<std::string>(), "\""));
        } else {
            return Fail(error, file, path, "\"layer\" must be a layer name or number");
        }
    }
    if (auto it = json.find("transform"); it != json.end()) {
        if (!it->is_object()) return Fail(error, file, path, "\"transform\" must be an object");
        // Only the fields present are written; the others keep the template's values or the node's
        // defaults.
        for (auto f = it->begin(); f != it->end(); ++f) {
            std::string err;
            Vector3 v;
            if (f.key() != "position" && f.key() != "rotation" && f.key() != "scale")
                return Fail(error, file, path, Str("transform: unknown field \"", f.key(), "\""));
            if (!FieldTraits<Vector3>::Parse(f.value(), v, err))
                return Fail(error, file, path, Str("transform.", f.key(), ": ", err));
            // The last branch can only be scale, since other names were refused above. Rotation is
            // written as Euler angles and kept as a quaternion.
            if (f.key() == "position") out.position = v;
            else if (f.key() == "rotation") out.rotation = Quaternion::Euler(v);
            else out.scale = v;
        }
    }
    if (auto it = json.find("components"); it != json.end()) {
        if (!it->is_array()) return Fail(error, file, path, "\"components\" must be an array");
        // Components are appended to those from the template, not merged with them: naming a type
        // the template already has gives a second component.
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            std::string where = Str("component ", i);
            if (!c.is_object()) return Fail(error, file, path, where + ": must be an object");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) return Fail(error, file, path, where + ": missing \"type\"");
            const std::string typeName = type->get<std::string>();
            const ComponentTypeInfo* info = TypeRegistry::Find(typeName);
            if (!info) return Fail(error, file, path, Str(where, ": unknown component type \"", typeName, "\""));
            if (!info->create) return Fail(error, file, path, Str(where, ": ", typeName, " cannot be made from a template"));
            TemplateComponent tc;
            // Keeps a pointer to the registry's entry, which must therefore stay in place as long
            // as the template is in use.
            tc.type = info;
            tc.fields = Json::object();
            for (auto f = c.begin(); f != c.end(); ++f) {
                if (f.key() == "type") continue;
                const FieldInfo* field = info->FindField(f.key());
                if (!field) return Fail(error, file, path, Str(where, " (", typeName, "): unknown field \"", f.key(), "\""));
                // Checking every value here lets a bad field fail the load, before any object
                // exists. The raw JSON is kept and applied anew for each object built.
                std::string why = field->validate(f.value());
                if (!why.empty())
                    return Fail(error, file, path, Str(where, " (", typeName, "): field \"", f.key(), "\": ", why));
                tc.fields[f.key()] = f.value();
            }
            out.components.push_back(std::move(tc));
        }
    }
    if (auto it = json.find("children"); it != json.end()) {
        if (!it->is_array()) return Fail(error, file, path, "\"children\" must be an array");
        for (const Json& child : *it) {
            TemplateNode node;
            // The child has already written an error with its own path, so it is passed up
            // unchanged.
            if (!ParseTemplateNode(child, file, path, node, error)) return false;
            out.children.push_back(std::move(node));
        }
    }
    return true;
}

namespace {

// Links an object to the template node it was built from, so that references can be bound in a
// second pass. Entries are in parent-first order, and the node must outlive the build.
struct Built {
    const TemplateNode* node;
    GameObject* object;
    std::size_t firstComponent;  ///< into the build's component list, in the node's component order
};

// Where the root goes when the caller places it; null keeps the node's own placement.
struct Placement {
    // Both members are relative to the parent, because BuildNode writes them as local values;
    // callers convert world values first.
    Vector3 position;
    Quaternion rotation;
};

// Building lists reused across instantiations: pooled views are built all match long.
ScratchList<Built>& BuiltLists() {
    static ScratchList<Built> lists;
    return lists;
}
ScratchList<Component*>& ComponentLists() {
    static ScratchList<Component*> lists;
    return lists;
}

// Builds a node and everything below it, parent first, and returns with hooks still suspended and
// references unbound. BuildPlaced completes both.
GameObject* BuildNode(const TemplateNode& node, Transform* parent, const Placement* place, std::vector<Built>& built,
                      std::vector<Component*>& components) {
    std::unique_ptr<Transform> transform;
    // The transform has to be chosen before the object exists, as NewObject takes it over. If
    // several keys supply one, the last wins.
    for (const auto& [key, value] : node.extensions) {
        // at() would throw for an unregistered key; parsing lets only registered ones into the
        // tree.
        const auto& handler = NodeKeys().at(key);
        if (handler.makeTransform) transform = handler.makeTransform();
    }
    if (!transform) transform = std::make_unique<Transform>();
    Engine& engine = Engine::Current();
    GameObject* go = engine.NewObject(node.name, std::move(transform), parent);
    // Suspended before any component is added, so no hook meets a half-built object.
    engine.SuspendHooks(*go);
    go->SetTag(node.tag);
    go->SetLayer(node.layer);
    Transform* t = go->transform();
    t->SetLocalPosition(place ? place->position : node.position);
    t->SetLocalRotation(place ? place->rotation : node.rotation);
    t->SetLocalScale(node.scale);
    // Handlers run after the placement is set and before components are added, so they can change
    // the transform but find no template component yet.
    for (const auto& [key, value] : node.extensions) {
        const auto& handler = NodeKeys().at(key);
        if (handler.apply) handler.apply(*go, value);
    }
    // The size is taken before this node's components are added. A root with two components starts
    // at 0 and its first child at 2.
    built.push_back({&node, go, components.size()});
    for (const TemplateComponent& tc : node.components) {
        std::unique_ptr<Component> c = tc.type->create();
        Component* raw = go->AddComponent(std::move(c));
        if (raw) {
            for (auto f = tc.fields.begin(); f != tc.fields.end(); ++f) {
                const FieldInfo* field = tc.type->FindField(f.key());
                if (field && field->apply) field->apply(*raw, f.value());
            }
        }
        // A null is stored too when the component could not be added. Skipping it would shift the
        // later positions and bind references to the wrong components.
        components.push_back(raw);
    }
    // Children get no placement, so only the root is moved by the caller's values.
    for (const TemplateNode& child : node.children) BuildNode(child, t, nullptr, built, components);
    if (!node.active) go->SetActive(false);
    return go;
}

GameObject* ResolvePath(GameObject& self, GameObject& root, std::string_view path) {
    if (path == ".") return &self;
    Transform* t = self.transform();
    // The path must not be empty here. A leading slash starts at the built root, whose own name is
    // left out: "/Turret" is the root's child Turret, and "/" is the root.
    if (path.front() == '/') {
        t = root.transform();
        path.remove_prefix(1);
        if (path.empty()) return &root;
    }
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        if (segment == "..") {
            // Climbing is not stopped at the built root, so ".." can reach the parent the tree was
            // attached to. Above a topmost object it gives null.
            t = t->parent();
            if (!t) return nullptr;
        } else if (segment != ".") {
            t = t->Find(segment);
            if (!t) return nullptr;
        }
        // For "../Gun" the first round goes to the parent and the second finds Gun and stops here.
        // A trailing slash leaves an empty rest, which ends the loop with the same object.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t->gameObject();
}

}  // namespace

namespace {

GameObject* BuildPlaced(const TemplateNode& node, Transform* parent, Scene* scene, const Placement* place) {
    Engine& engine = Engine::Current();
    // Both leases last until the function returns, past ResumeHooks. A hook that builds another
    // template gets lists of its own, and these stay intact.
    ScratchList<Built>::Lease built(BuiltLists());
    ScratchList<Component*>::Lease components(ComponentLists());
    GameObject* root = BuildNode(node, parent, place, *built, *components);
    // Done before references are bound and hooks resume. With a parent given, the scene argument
    // is not used.
    if (!parent && scene && root->scene() != scene) engine.MoveToScene(*root, scene);
    RefResolver resolve = [root](GameObject& self, std::string_view path) { return ResolvePath(self, *root, path); };
    // By now every object of the tree exists, so a path may lead to a sibling or child built after
    // the component that names it.
    for (const Built& b : *built) {
        for (size_t i = 0; i < b.node->components.size(); ++i) {
            // firstComponent plus the position in the node gives the slot: for a child starting at
            // 2, its second component is in slot 3.
            Component* c = (*components)[b.firstComponent + i];
            if (!c) continue;
            const TemplateComponent& tc = b.node->components[i];
            for (auto f = tc.fields.begin(); f != tc.fields.end(); ++f) {
                const FieldInfo* field = tc.type->FindField(f.key());
                if (!field || !field->isReference) continue;
                // resolve returns the paths it could not find. They are reported, but the tree is
                // still built and returned.
                for (const std::string& missing : field->resolve(*c, f.value(), resolve))
                    ErrorChannel::Report(Str("\"", b.object->name(), "\" ", tc.type->name, ".", field->name,
                                             ": nothing at \"", missing, "\""));
            }
        }
    }
    // Has to stay last: from here on hooks may run and expect placement, fields and references to
    // be complete.
    engine.ResumeHooks(*root);
    return root;
}

}  // namespace

GameObject* BuildTree(const TemplateNode& node, Transform* parent, Scene* scene) {
    return BuildPlaced(node, parent, scene, nullptr);
}

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(std::string_view file, std::string_view text, std::string& error) {
    Json json;
    if (!ParseText(file, text, json, error)) return nullptr;
    auto asset = std::make_shared<TemplateAsset>();
    // The empty parent path makes errors in the root read as "/Name". A failure drops the whole
    // asset, so no partly parsed one gets out.
    if (!ParseTemplateNode(json, file, "", asset->root_, error)) return nullptr;
    asset->path_ = std::string(file);
    return asset;
}

std::shared_ptr<TemplateAsset> TemplateAsset::Load(std::string_view path, std::string& error) {
    auto found = FindResourceFile(path, ".json", "template", error);
    if (!found) return nullptr;
    auto text = ReadFileText(found->file);
    if (!text) {
        error = Str(found->relative, ": cannot be read");
        return nullptr;
    }
    auto asset = Parse(found->relative, *text, error);
    // Parsing used the file's relative name so that errors point at the file; afterwards the asset
    // carries the path it was asked for.
    if (asset) asset->path_ = std::string(path);
    return asset;
}

std::shared_ptr<SceneFile> SceneFile::Parse(std::string_view file, std::string_view text, std::string& error) {
    Json json;
    if (!ParseText(file, text, json, error)) return nullptr;
    if (!json.is_object()) {
        error = Str(file, ": a scene must be an object");
        return nullptr;
    }
    auto scene = std::make_shared<SceneFile>();
    // Every key is checked before any is read, so a misspelt "objects" fails instead of giving an
    // empty scene.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "name" && it.key() != "objects") {
            error = Str(file, ": unknown scene key \"", it.key(), "\"");
            return nullptr;
        }
    }
    auto name = json.find("name");
    if (name == json.end() || !name->is_string()) {
        error = Str(file, ": the scene needs a \"name\" text");
        return nullptr;
    }
    scene->name = name->get<std::string>();
    // Optional: a scene with only a name is valid and has no objects.
    if (auto objects = json.find("objects"); objects != json.end()) {
        if (!objects->is_array()) {
            error = Str(file, ": \"objects\" must be an array");
            return nullptr;
        }
        for (const Json& node : *objects) {
            TemplateNode n;
            // One bad node refuses the whole scene.
            if (!ParseTemplateNode(node, file, "", n, error)) return nullptr;
            scene->objects.push_back(std::move(n));
        }
    }
    return scene;
}

std::shared_ptr<const SceneFile> SceneFile::Load(int buildIndex, std::string& error) {
    // Build index 0 reads scenes/0.json.
    std::string rel = Str("scenes/", buildIndex, ".json");
    auto text = ReadAssetText(rel);
    if (!text) {
        error = Str("scene file not found: ", rel);
        return nullptr;
    }
    return Parse(rel, *text, error);
}

void SceneFile::Instantiate(Scene& scene) const {
    // Each object is finished, with its hooks resumed, before the next is built, so a hook cannot
    // count on objects further down the file.
    for (const TemplateNode& node : objects) BuildTree(node, nullptr, &scene);
}

// ---------------------------------------------------------------- instantiate

GameObject* Instantiate(const TemplateAsset& asset, Transform* parent) {
    GameObject* go = BuildTree(asset.root(), parent, nullptr);
    // The suffix is added after BuildTree has resumed hooks, whereas CloneTree sets it before.
    go->SetName(go->name() + "(Clone)");
    return go;
}

GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent) {
    // Placement before hooks run, so creation hooks see it. The template itself is only read.
    Placement place{position, rotation};
    // The caller gives world values but Placement is local. With an unrotated, unscaled parent at
    // (10,0,0), the position (12,0,0) becomes (2,0,0).
    if (parent) {
        place.position = parent->InverseTransformPoint(position);
        // World rotation is the parent's times the local one, so the parent's inverse goes on the
        // left. Normalizing removes the rounding error of the product.
        place.rotation = (Quaternion::Inverse(parent->rotation()) * rotation).Normalized();
    }
    GameObject* go = BuildPlaced(asset.root(), parent, nullptr, &place);
    go->SetName(go->name() + "(Clone)");
    return go;
}

namespace {

// Copies one object and its living descendants, recording each original and its copy. References
// still lead to the originals afterwards; CloneTree redirects them.
GameObject* CloneNode(const GameObject& original, Transform* parent, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    Engine& engine = Engine::Current();
    const Transform* ot = original.transform();
    std::unique_ptr<Transform> t;
    const ComponentTypeInfo* tinfo = TypeRegistry::Of(*ot);
    // The registered clone function keeps a derived transform's type, which the plain copy below
    // would cut down to Transform.
    if (tinfo && tinfo->clone) {
        std::unique_ptr<Component> c = tinfo->clone(*ot);
        t.reset(static_cast<Transform*>(c.release()));
    } else {
        t = std::make_unique<Transform>(*ot);
    }
    GameObject* go = engine.NewObject(original.name(), std::move(t), parent);
    engine.SuspendHooks(*go);
    go->SetTag(original.tag());
    go->SetLayer(original.layer());
    // Object and transform are both entered, since a reference may point at either.
    map[&original] = go;
    map[ot] = go->transform();
    for (const auto& c : original.components()) {
        // The transform was copied above, and components already destroyed are not carried over.
        if (c.get() == ot || !c->Alive()) continue;
        const ComponentTypeInfo* info = TypeRegistry::Of(*c);
        if (!info || !info->clone) {
            ErrorChannel::Report(Str("clone of \"", original.name(), "\": ", c->TypeName(), " cannot be copied; left out"));
            continue;
        }
        Component* copy = go->AddComponent(info->clone(*c));
        map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : ot->children())
        if (child->gameObject()->Alive()) CloneNode(*child->gameObject(), go->transform(), map, pairs);
    // Uses the object's own flag, so a copy of an active object under an inactive parent is itself
    // active.
    if (!original.activeSelf()) go->SetActive(false);
    return go;
}

}  // namespace

namespace {

GameObject* CloneTree(const GameObject& original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!original.Alive()) {
        ErrorChannel::Report("instantiate: the original has been destroyed");
        return nullptr;
    }
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* go = CloneNode(original, parent, map, pairs);
    // Placement before hooks run, so creation hooks see it.
    if (position) go->transform()->SetPosition(*position);
    // Set through the finished transform, with the parent already in place, so these are world
    // values and need no conversion as in the template version.
    if (rotation) go->transform()->SetRotation(*rotation);
    // Runs after the whole tree is copied because a component may refer to one copied later; the
    // map is complete only now.
    for (auto& [from, to] : pairs) {
        // A type's own list does not include inherited fields, so the loop climbs through base to
        // reach them.
        for (const ComponentTypeInfo* t = TypeRegistry::Of(*to); t; t = t->base)
            for (const FieldInfo& f : t->fields)
                if (f.isReference && f.remap) f.remap(*to, map);
    }
    // Built from the original's name, so cloning "Tank(Clone)" gives "Tank(Clone)(Clone)".
    go->SetName(original.name() + "(Clone)");
    Engine::Current().ResumeHooks(*go);
    return go;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // Null pointers leave the copied transform's placement as it is.
    return CloneTree(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return CloneTree(original, parent, &position, &rotation);
}

// ---------------------------------------------------------------- layers

namespace Layers {
namespace {
// Layer names by number: a name's position in the list is its layer. While loaded is false, the
// next use reads the file.
struct Table {
    bool loaded = false;
    std::vector<std::string> names;
};
Table& Names() {
    static Table t;
    if (!t.loaded) {
        // Set before reading, so a bad file is reported once and not read again on every lookup.
        t.loaded = true;
        // The fallback is in place first. A missing file leaves it without a report; a malformed
        // one is reported.
        t.names = {"Default"};
        if (auto text = ReadAssetText("layers.json")) {
            try {
                Json j = ParseJsonOrThrow(*text);
                const Json& list = j.at("layers");
                // Names are collected in a separate list, so an entry that throws halfway leaves
                // the fallback whole.
                std::vector<std::string> names;
                for (const Json& n : list) names.push_back(n.get<std::string>());
                if (names.size() > 32) throw std::runtime_error("more than 32 layers");
                t.names = std::move(names);
            } catch (const std::exception& e) {
                ErrorChannel::Report(Str("layers.json: ", e.what(), "; only \"Default\" is known"));
            }
        }
    }
    return t;
}
}  // namespace

// Gives -1 for an unknown name, which the parser turns into an error. Empty entries hold their
// number but cannot be found: with {"Default","","Tank"}, "Tank" is 2 and "" is -1.
int NameToLayer(std::string_view name) {
    const auto& names = Names().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

// An unused number and one outside the table both give an empty string.
std::string LayerToName(int layer) {
    const auto& names = Names().names;
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : std::string();
}

void SetNames(std::vector<std::string> names) {
    // Going through Names() marks the table as loaded, so the list given here is not overwritten
    // by the file on the next lookup.
    Table& t = Names();
    if (names.empty()) {
        t.loaded = false;  // read the table again on next use
        return;
    }
    t.names = std::move(names);
}
}  // namespace Layers

}  // namespace core
