/*
 * Sets the alpha of the object's drawing at start, leaving its other colour channels alone, and
 * logs a fixed table in sorted order on request.
 */
#include "game/devtools/TestCode01.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Drawable.h"

void TestCode01::OnStart() {
    if (auto* drawing = gameObject()->GetComponent<render::Drawable>()) drawing->color.a = kAlpha;
}

std::vector<std::pair<std::string, int>> TestCode01::Sorted() {
    std::vector<std::pair<std::string, int>> pairs = {{"a", 50}, {"b", 13}, {"c", 4}, {"d", 22}, {"e", 18}};
    // The greater-than puts the largest first: a 50, d 22, e 18, b 13, c 4.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return pairs;
}

void TestCode01::SotrDic() {
    for (const auto& [key, value] : Sorted()) core::Logger::Error(key + ":" + std::to_string(value));
}
