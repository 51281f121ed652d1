// The interface languages, by the values the save file stores.
#pragma once

enum class Language {
    CNSimple = 0,
    CNTrad = 1,
    English = 2,
    Japanese = 3,
    German = 4,
    Swedish = 5,
    Korean = 6,
    Danish = 7,
    Thai = 8,
    Arabic = 9,
    Portuguese = 10,
    French = 11,
    Russian = 12,
    Vietnames = 13,
    Turkish = 14,
    none = 15,  ///< no language decided yet
};
