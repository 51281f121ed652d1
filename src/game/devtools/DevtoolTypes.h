// Registers the developer harnesses, their debug-scene helpers and --devtool.
#pragma once

void RegisterDevtoolTypes();
