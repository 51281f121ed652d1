// A loaded scene: a build index, a name, and the objects that belong to it.
#pragma once

#include <string>
#include <vector>

namespace core {

class GameObject;

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

    [[nodiscard]] int buildIndex() const { return buildIndex_; }   ///< -1 for the scene that survives loads
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    // Root objects in sibling order.
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    int buildIndex_;
    std::string name_;
    bool loaded_ = true;
};

}  // namespace core
