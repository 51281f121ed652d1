// Template types of the sign-in calendar, the player information and the level rewards.
#pragma once

void RegisterSignInTypes();
