// Registration of the feedback hub.
#include "feedback/JuiceManager.h"

namespace hr {

JuiceManager* JuiceManager::Instance = nullptr;

void JuiceManager::Awake() {
    Instance = this;
}

void JuiceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace hr
