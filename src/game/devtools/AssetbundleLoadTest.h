// An immediate-mode test page of the bundle loader: load a scene, a template by name, a text file.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace AssetBundleFramework {

class AssetbundleLoadTest : public core::Behaviour {
public:
    std::string prefabName = "book_01";  ///< the template to load; edited in the page's text field

    void OnGui(const core::GuiEvent& event) override;

    // What the three buttons do.
    void LoadScene();
    void LoadPrefab();
    void LoadTxt();

    static constexpr const char* kScene = "scene1";
    static constexpr const char* kTextPath = "StaticData/Test.txt";
};

}  // namespace AssetBundleFramework
