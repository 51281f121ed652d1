// Registers the reward pop-up's behaviours so templates can name them.
#pragma once

void RegisterRewardTypes();
