// Script hooks: each subsystem registers its state block lines, buttons and settle checks here.
#include "content/SceneParts.h"
#include "platform/ScriptHooks.h"

namespace hr {

void RegisterScriptHooks() {}

}  // namespace hr
