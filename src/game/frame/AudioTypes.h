// Registers the sound and music behaviours for templates and scenes.
#pragma once

void RegisterAudioTypes();
