// Template paths and widget types checked without building the template.
#include "platform/ui/LayoutContract.h"

#include <string_view>

#include "platform/core/Log.h"

namespace ui {

namespace {

// Walks down from the root one path segment at a time and returns null as soon as a segment names
// no child. An empty path skips the loop and yields the root.
const core::TemplateNode* FindNode(const core::TemplateNode& root, std::string_view path) {
    const core::TemplateNode* node = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // The last segment has no slash, so the rest becomes empty and ends the loop. Without this
        // case npos + 1 would wrap to 0 and the same path would be walked forever.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty and "." segments stay on the current node, so "./a//b/" reaches the same node as
        // "a/b".
        if (part.empty() || part == ".") continue;
        const core::TemplateNode* next = nullptr;
        // Among siblings of the same name the first one wins, and the search does not come back to
        // try a later one.
        for (const core::TemplateNode& c : node->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// Climbs the chain of base types from t itself; a null type matches nothing.
bool IsOrDerives(const core::ComponentTypeInfo* t, std::string_view name) {
    for (; t; t = t->base)
        if (t->name == name) return true;
    return false;
}

}  // namespace

std::vector<std::string> CheckLayoutContract(const core::TemplateNode& root,
                                             const std::vector<ContractEntry>& contract) {
    std::vector<std::string> errors;
    // Entries are checked independently, so one broken entry does not hide the next, and the
    // errors keep the contract's order.
    for (const ContractEntry& e : contract) {
        const core::TemplateNode* node = FindNode(root, e.path);
        if (!node) {
            errors.push_back(core::Str("\"", e.path, "\": no such object"));
            continue;
        }
        if (e.type.empty()) continue;
        bool found = false;
        for (const core::TemplateComponent& c : node->components) found = found || IsOrDerives(c.type, e.type);
        // A rectangle is the node's transform, not a listed component.
        if (!found && e.type == "RectTransform")
            for (const auto& [key, value] : node->extensions) found = found || key == "rect";
        if (!found) errors.push_back(core::Str("\"", e.path, "\": expected a ", e.type));
    }
    return errors;
}

std::vector<std::string> CheckLayoutContract(const std::string& templatePath,
                                             const std::vector<ContractEntry>& contract) {
    std::string error;
    auto asset = core::TemplateAsset::Load(templatePath, error);
    if (!asset) return {core::Str("template \"", templatePath, "\" does not load: ", error)};
    return CheckLayoutContract(asset->root(), contract);
}

}  // namespace ui
