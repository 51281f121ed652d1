// Registration of the battle systems' behaviours for templates and scenes.
#pragma once

void RegisterBattleSystemTypes();
