// "tank-arena --check-data": loads the shipped configuration and runs the data
// lint, for authors of the tables.
#pragma once

#include <iosfwd>

#include "game/data/GameDataLoader.h"
#include "platform/core/CommandLine.h"

// Adds --check-data; *requested becomes true when it is given.
void RegisterGameDataFlags(core::FlagRegistry& flags, bool* requested);

// Loads the tables and the quality defaults through read, lints them and
// writes one line per problem. Returns the exit status: 0 sound, 1 problems.
[[nodiscard]] int RunGameDataCheck(std::ostream& out, const AssetTextReader& read = ReadGameAssetText);
