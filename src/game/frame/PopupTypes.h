// Registration of the pop-up, tip, toast and back-navigation behaviours.
#pragma once

void RegisterPopupTypes();
