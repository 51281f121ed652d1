/*
 * Runs the data check for the command line and turns the findings into text and an exit status.
 * The tables are loaded first, and a failure there ends the run because the lint would have
 * nothing to read. Bad quality defaults are only counted, and the lint still follows.
 */
#include "game/data/GameDataCheck.h"

#include <ostream>

#include "game/data/GameData.h"
#include "game/data/GameDataLint.h"

void RegisterGameDataFlags(core::FlagRegistry& flags, bool* requested) {
    flags.AddSwitch("--check-data", "load the configuration tables, check every rule they must keep, and exit",
                    requested);
}

int RunGameDataCheck(std::ostream& out, const AssetTextReader& read) {
    const GameDataLoadResult tables = LoadTankGameData(read);
    if (!tables.data) {
        out << "GameData: " << (tables.missing ? "gamedata/manifest.json not found" : tables.error) << "\n";
        return 1;
    }
    int problems = 0;
    const GameDataSetLoadResult defaults = LoadGameDataSet(read);
    if (!defaults.data) {
        out << "GameDataSet: " << (defaults.missing ? "not found" : defaults.error) << "\n";
        ++problems;
    }
    for (const std::string& line : GameDataLint::Check(*tables.data)) {
        out << line << "\n";
        ++problems;
    }
    if (problems == 0) {
        std::size_t rows = 0;
        // The lambda is generic because the tables differ in row type.
        tables.data->ForEachTable([&](std::size_t, std::string_view, const auto& table) { rows += table.size(); });
        out << "GameData: " << TankGameData::kTableCount << " tables, " << rows << " rows, no problems\n";
        return 0;
    }
    out << problems << " problem(s)\n";
    return 1;
}
