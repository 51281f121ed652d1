// Template types of the main menu's tank carousel and its small pieces.
#pragma once

void RegisterCarouselTypes();
