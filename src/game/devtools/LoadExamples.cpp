/*
 * Passes a level name to DevtoolScenes::Open and ignores its result.
 */
#include "game/devtools/LoadExamples.h"

#include "game/devtools/DevtoolScenes.h"

void LoadExamples::LoadExample(std::string level) {
    DevtoolScenes::Open(level);
}
