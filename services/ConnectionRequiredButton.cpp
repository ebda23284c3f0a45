/*
 * Finds the button if none was set and switches its interactable flag by the reported
 * reachability.
 */
#include "services/ConnectionRequiredButton.h"

#include "engine/Button.h"
#include "platform/DeviceInfo.h"

void ConnectionRequiredButton::Start() {
    if (!myButton) myButton = GetComponent<engine::Button>();
}

void ConnectionRequiredButton::OnEnable() {
    // Looked up here too, so Refresh does not depend on Start having run.
    if (!myButton) myButton = GetComponent<engine::Button>();
    Refresh();
}

void ConnectionRequiredButton::Refresh() {
    if (!myButton) return;
    myButton->interactable =
        platform::DeviceInfo::InternetReachability() != platform::NetworkReachability::NotReachable;
}
