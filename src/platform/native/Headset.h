// Whether headphones are plugged in, as the phone reports it. A desktop has no
// such signal and reports none; tests and scripted runs may set one.
#pragma once

namespace native {

[[nodiscard]] bool IsHeadSetPlugging();
void SetHeadSetPlugging(bool plugged);

}  // namespace native
