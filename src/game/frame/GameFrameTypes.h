// Registers the frame's behaviours so scene files and templates can name them.
#pragma once

void RegisterGameFrameTypes();
