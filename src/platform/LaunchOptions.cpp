// The run's options.
#include "platform/LaunchOptions.h"

namespace hr {
LaunchOptions& LaunchOptions::Get() {
    static LaunchOptions options;
    return options;
}
}  // namespace hr
