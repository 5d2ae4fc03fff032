#pragma once

#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"

#include <string>

namespace testing_support {

// The caption of the feedback tip on screen, or "" when none is visible.
inline std::string shownTip()
{
    auto hud = CommonHud::existingInstance();
    if (!hud || !hud->view()->superview() || hud->hudView()->alpha() < 0.01)
        return "";
    return hud->hudView()->captionLayer()->caption();
}

} // namespace testing_support
