// The stats radar: the tank's table row turned into a six-pointed mesh.
#include "game/menus/Hexagram.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// Draws a tank's six stats as a filled hexagon. ShowTankProperty reads the table row and turns its
// texts into numbers, SetProperty stores them in axis order, and Init builds the mesh for the
// object's present width and hands it to the mesh graphic. A text that is no number is reported
// and counts as 0, so one bad cell flattens its own axis and the rest is still drawn.
float Cell(const std::string& text, const char* column, int id) {
    if (std::optional<float> v = configparse::ParseFloat(text)) return *v;
    core::ErrorChannel::Report(core::Str("stats radar: tank ", id, " has no number in ", column, " (\"", text, "\")"));
    return 0;
}

}  // namespace

void Hexagram::OnCreate() {
    instance = core::Ref<Hexagram>(this);
    ShowTankProperty(GlobalPersistanceData::MyCurrentTankID.Value());
}

void Hexagram::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void Hexagram::ShowTankProperty(int id) {
    const TankSkinConfigure row = MyInfoData::getTankSkinConfigure(std::to_string(id));
    const float skinBag = Cell(row.BagCount, "BagCount", id);
    // The magazine is the skin's extra shells over the first level's; with no first
    // level to compare against the skin adds nothing.
    float magazine = 1;
    // With 4 shells at the first level and 2 from the skin the ratio is (2 + 4) / 4 = 1.5. A base
    // of 0 or less keeps it at 1 and avoids the division.
    if (const LogicData* level0 = MyInfoData::getLevelData(0)) {
        const float base = Cell(level0->BagCount, "the first level's BagCount", id);
        if (base > 0) magazine = (skinBag + base) / base;
    }
    SetProperty(Cell(row.Health, "Health", id), Cell(row.Crit, "Crit", id), Cell(row.ShootRange, "ShootRange", id),
                magazine, Cell(row.MoveSpeed, "MoveSpeed", id), Cell(row.Attack, "Attack", id));
}

void Hexagram::SetProperty(float HP, float CRI, float ST, float CLIP, float SPD, float ATK) {
    attributes = {HP, CRI, ST, CLIP, SPD, ATK};
    Init();
}

// The vertex order matters: the centre is point 0 and axis i is point i + 1, with colours in step.
// With a circle of 360 the axes stand 60 degrees apart, so from (0, 1) axis 1 points to about
// (0.87, 0.5). At width 200 and fullStrength 100, an attribute of 50 reaches 100 units and gets a
// red value of 50.
Hexagram::Mesh Hexagram::Build(float width) const {
    Mesh mesh;
    mesh.points.push_back({0, 0});
    mesh.colors.push_back(core::Color::FromBytes(255, 255, 255, 255));
    for (int i = 0; i < kAxes; ++i) {
        // Clockwise from the start direction.
        const double a = i * circle / kAxes * std::numbers::pi / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        const double dx = startDirection.x * c + startDirection.y * s;
        const double dy = -startDirection.x * s + startDirection.y * c;
        const float reach = fullStrength != 0 ? attributes[i] / fullStrength * width : 0;
        mesh.points.push_back({static_cast<float>(dx * reach), static_cast<float>(dy * reach)});
        const float redF = width != 0 ? attributes[i] / width * 200 : 0;
        const auto red = static_cast<unsigned char>(static_cast<int>(redF));
        mesh.colors.push_back(core::Color::FromBytes(red, 255, 255, 255));
    }
    for (int i = 0; i < kAxes; ++i) {
        mesh.triangles.push_back(0);
        mesh.triangles.push_back(i + 1);
        // The last triangle closes the ring by going back to point 1: (0, 6, 1) after (0, 5, 6).
        mesh.triangles.push_back(i + 1 == kAxes ? 1 : i + 2);
    }
    return mesh;
}

void Hexagram::Init() {
    auto* rect = dynamic_cast<ui::RectTransform*>(transform());
    // Without a RectTransform the width is 0 and all points fall on the centre.
    const float width = rect ? rect->rect().width : 0;
    Mesh mesh = Build(width);
    // Copied before the mesh's vectors are moved into the graphic, which leaves them unspecified.
    colors = mesh.colors;
    if (auto* graphic = gameObject()->GetComponent<ui::MeshGraphic>())
        graphic->SetMesh(std::move(mesh.points), std::move(mesh.colors), std::move(mesh.triangles));
}
