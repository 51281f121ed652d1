// Registration of the battle's behaviours (runner, switches, set-up, countdown) for templates and scenes.
#pragma once

void RegisterBattleSystemTypes();
