/*
 * Draws three buttons and a name field on each GUI event; a click runs its loader within the same
 * call, ending in an opened scene, an instantiated template or a log line.
 */
#include "game/devtools/AssetbundleLoadTest.h"

#include "game/devtools/DevtoolScenes.h"
#include "game/frame/SimpleLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/ImmediateGui.h"

namespace AssetBundleFramework {

void AssetbundleLoadTest::OnGui(const core::GuiEvent& event) {
    const float w = static_cast<float>(render::Screen::width());
    const float h = static_cast<float>(render::Screen::height());
    if (ui::Gui::Button(event, {w / 2, h / 2 - 200, 200, 200}, "LoadScene")) LoadScene();
    if (ui::Gui::Button(event, {w / 2, h / 2, 200, 200}, "LoadPrefab")) LoadPrefab();
    if (ui::Gui::Button(event, {w / 2, h / 2 + 200, 200, 200}, "LoadTxt")) LoadTxt();
    // Drawn after the buttons, so a click in this event loads the name as the previous event left
    // it.
    prefabName = ui::Gui::TextField(event, {w - 200, 10, 200, 200}, prefabName);
}

void AssetbundleLoadTest::LoadScene() {
    DevtoolScenes::Open(kScene);
}

void AssetbundleLoadTest::LoadPrefab() {
    if (prefabName.empty()) return;
    // The name is typed into the page: it names a template, never a folder.
    if (!DevtoolScenes::IsSafeName(prefabName)) {
        core::Logger::Error("prefabName refused: \"" + prefabName + "\"");
        return;
    }
    // Folder and extension are fixed here: the default book_01 becomes Prefabs/book_01.prefab.
    const std::string path = "Prefabs/" + prefabName + ".prefab";
    core::Logger::Info("prefabName  is " + path);
    if (auto asset = SimpleLoader::Load<core::TemplateAsset>(path)) core::Instantiate(*asset);
}

void AssetbundleLoadTest::LoadTxt() {
    // A load that yields no text logs just the prefix, the same as an empty text.
    core::Logger::Info("txt is " + SimpleLoader::LoadText(kTextPath).value_or(""));
}

}  // namespace AssetBundleFramework
