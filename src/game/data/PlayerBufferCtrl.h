// Buffer cards: the double and five-times card uses the player holds for coin,
// experience and gem rewards.
#pragma once

#include <map>

#include "game/frame/GameEvent.h"
#include "game/frame/Singleton.h"
#include "platform/rx/Observable.h"

// The maps are changed in place, so their observables stay silent on a change:
// screens learn of it from GameEvent::eventUpdateBuffer, raised once per add.
// The counts reach the save file only through Save (focus loss and quit).
class PlayerBufferCtrl : public Singleton<PlayerBufferCtrl> {
    friend class Singleton<PlayerBufferCtrl>;

public:
    static inline int fivetimes = 5;    ///< the five-times multiplier key
    static inline int doubleTimes = 2;  ///< the double multiplier key

    // Starts every kind empty, then takes the saved maps that exist.
    void Init();
    // Adds `count` uses (negative to spend) to multiplier `times` of the kind,
    // creating the entry when missing, and raises eventUpdateBuffer once.
    void AddCoinBufffer(int times, int count);
    void AddExpBuffer(int times, int count);
    void AddGemBufffer(int times, int count);
    // Writes the three maps.
    void Save() const;

    // How a reward of `kind` is paid: spends one five-times use when one is
    // left, else one double use, else nothing; gives the multiplier (5, 2 or 1).
    int SpendBuffer(BufferType kind);
    // Uses left of multiplier `times` of the kind; 0 without an entry.
    [[nodiscard]] int Uses(BufferType kind, int times) const;

    // multiplier → uses left
    rx::ReactiveProperty<std::map<int, int>> coinBuffer;  ///< saved under "coinBuffer"
    rx::ReactiveProperty<std::map<int, int>> expBuffer;   ///< saved under "expBuffer"
    rx::ReactiveProperty<std::map<int, int>> gemBuffer;   ///< saved under "gemBufferKey"

private:
    PlayerBufferCtrl() = default;

    void Add(BufferType kind, int times, int count);
    [[nodiscard]] rx::ReactiveProperty<std::map<int, int>>& Of(BufferType kind);
    [[nodiscard]] const rx::ReactiveProperty<std::map<int, int>>& Of(BufferType kind) const;
};
