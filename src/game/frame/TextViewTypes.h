// Registers the localised text views, font fitters and font-size fitters for scenes and templates.
#pragma once

void RegisterTextViewTypes();
