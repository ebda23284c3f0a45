#include "content/CardTemplates.h"

#include "progression/CardsService.h"

namespace content {

void RegisterCardTemplates() {
    CardsService::InstallIntoGame();
}

} // namespace content
