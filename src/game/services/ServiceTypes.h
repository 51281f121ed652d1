// Registers the services' behaviours, so scene data can place them.
#pragma once

void RegisterServiceTypes();
