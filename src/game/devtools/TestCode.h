// Small methods for a test scene: fit a picture and log its size, draw a random point,
// log a number and a table.
#pragma once

#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class TestCode : public core::Behaviour {
public:
    core::Vector2 initScal = {250, 250};
    float i = 0;
    std::map<std::string, float> dic;
    core::Vector3 lastPoint;  ///< what testCode drew last

    // Fits the object's image into `initScal` and logs its own width and height.
    void LogTexture();
    void testCode();
    void test1();
    void test2();

    [[nodiscard]] static std::string SizeLine(int width, int height);
};
