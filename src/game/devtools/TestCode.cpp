/*
 * Independent test actions that report through the log. They work on the public fields, which the
 * caller fills in beforehand, and share no state beyond those.
 */
#include "game/devtools/TestCode.h"

#include <algorithm>
#include <vector>

#include "game/battle/systems/RandomPosition.h"
#include "game/devtools/DevtoolFormat.h"
#include "game/frame/QvTools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"

using devtool_format::Number;

std::string TestCode::SizeLine(int width, int height) {
    return "长：" + std::to_string(width) + "，宽：" + std::to_string(height);
}

void TestCode::LogTexture() {
    auto* image = gameObject()->GetComponent<ui::Image>();
    // A missing image component and an image without a picture both end as null here and are
    // logged as 0 by 0.
    std::shared_ptr<render::Image> picture = image ? image->spriteImage() : nullptr;
    const int width = picture ? picture->width() : 0;
    const int height = picture ? picture->height() : 0;
    core::Logger::Info(SizeLine(width, height));
    // A picture of no size has no ratio to fit by; the size line says so.
    if (width <= 0 || height <= 0) return;
    // `image` cannot be null here: a width above 0 needs a picture, and a picture needs the image.
    QvTools::Instance().SetTextureFit(image, initScal);
}

void TestCode::testCode() {
    lastPoint = RandomPosition::getRandomPosition(80, 80);
    core::Logger::Info(core::Str(lastPoint.x, ",", lastPoint.y, ",", lastPoint.z));
}

void TestCode::test1() {
    core::Logger::Info("i / 1 " + Number(i));
    // The cast cuts towards zero: 2.7 logs as 2 and -2.7 as -2.
    core::Logger::Info("int i " + std::to_string(static_cast<int>(i)));
}

void TestCode::test2() {
    // A map keeps its key order, so the entries are copied out to be sorted by value.
    std::vector<std::pair<std::string, float>> pairs(dic.begin(), dic.end());
    // Smallest value first. The stable sort leaves equal values in key order: a 2, b 1, c 1 comes
    // out as b, c, a.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    for (const auto& [key, value] : pairs) core::Logger::Info(key + "   " + Number(value));
}
