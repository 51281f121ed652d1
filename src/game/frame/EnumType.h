// An empty class the game keeps only for its name.
#pragma once

class EnumType {};
