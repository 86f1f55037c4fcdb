// Fly-up tuning and its editor values.
#include "buildings/animation/SmartFlySettings.h"

#include "platform/EditorValues.h"

namespace hr {

// Publishes the tuning values through one static pointer, which is null before the first Awake and
// after the current holder is destroyed, so readers must be ready for null.
SmartFlySettings* SmartFlySettings::Instance = nullptr;

HR_EDITOR_VALUES(SmartFlySettings) {
    v.Field("initialDelay", &SmartFlySettings::initialDelay,
            "seconds before the top block of a bombed building launches");
    v.Field("delayStep", &SmartFlySettings::delayStep,
            "delay growth per floor above a block, before the exponent");
    v.Field("delayExponent", &SmartFlySettings::delayExponent, "exponent applied to the per-floor delay");
    v.Field("acceleration", &SmartFlySettings::acceleration, "speed gained per frame by a flying block");
}

void SmartFlySettings::Awake() {
    Instance = this;
}

void SmartFlySettings::OnDestroy() {
    // If a second instance has already taken over, destroying the older one must not clear the
    // newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

}  // namespace hr
