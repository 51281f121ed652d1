// The battle data model in one include: contexts, entities, components, matchers and the view link.
#pragma once

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/Contexts.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/PendingHealth.h"
#include "game/ecs/generated/GameComponentsLookup.h"
#include "game/ecs/generated/GameContext.h"
#include "game/ecs/generated/GameEntity.h"
#include "game/ecs/generated/GameMatcher.h"
#include "game/ecs/generated/InputComponentsLookup.h"
#include "game/ecs/generated/InputContext.h"
#include "game/ecs/generated/InputEntity.h"
#include "game/ecs/generated/InputMatcher.h"
