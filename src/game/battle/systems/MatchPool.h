// MatchPool: the arena's share of the pool "p" over a match: copies made ahead while the match
// loads, and the pool brought back to just those when the match restarts.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace core {
class TemplateAsset;
}

class MatchPool {
public:
    struct Entry {
        std::string path;  ///< the template, as the systems load it
        int copies = 0;
        bool byPath = false;  ///< spawned by path, through the pool's own load of the template
    };

    // The views a match of `tanks` tanks (the player's included) keeps in the pool ahead: shells,
    // pick-ups, crates and effects. Counts per tank where every tank makes them, the tables'
    // caps where the tables cap them.
    [[nodiscard]] static std::vector<Entry> Plan(int tanks);

    // Makes the plan's copies, parked: no hook runs and no random number is drawn until a copy is
    // first spawned. Kept as the pool's size for Restart.
    static void Prewarm(int tanks);

    // Every copy back in the pool, and the pool back to the plan's copies: none of another
    // template, none over the plan, none missing. A restart leaves the pool as the loading did.
    static void Restart();

private:
    struct Kept {
        std::shared_ptr<const core::TemplateAsset> asset;
        int copies = 0;
    };
    static std::vector<Kept>& kept();
};
