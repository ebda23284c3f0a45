#include "content/Content.h"

#include "content/BattleDisplay.h"
#include "content/CardTemplates.h"
#include "content/ChallengeScene.h"
#include "content/DailyRewardsTemplates.h"
#include "content/DefenceTemplates.h"
#ifdef ORVANTHE_DEVTOOLS
#include "content/DevTools.h"
#endif
#include "content/FrameworkTemplates.h"
#include "content/GameHooks.h"
#include "content/MainScene.h"
#include "content/MainWindows.h"
#include "content/MapScene.h"
#include "content/NewsTemplates.h"
#include "content/RewardTemplates.h"
#include "content/SoldierTemplates.h"
#include "content/StartupScenes.h"
#include "content/StoreTemplates.h"
#include "content/TutorialTemplates.h"
#include "content/UpgradeWindows.h"
#include "content/HeroArenaTemplates.h"
#include "engine/Engine.h"

namespace content {

void RegisterAll() {
    RegisterFrameworkTemplates();
    RegisterStartupScenes();
    RegisterSoldierTemplates();
    RegisterMainScene();
    RegisterDefenceTemplates();   // after the main scene: its defences replace the stand-ins
    RegisterBattleDisplay();
    RegisterMapScene();
    RegisterTutorialTemplates();
    RegisterMainWindows();
    RegisterUpgradeWindowTemplates();
    RegisterCardTemplates();
    RegisterRewardTemplates();   // after the main scene: its offers replace the stand-ins
    RegisterNewsTemplates();
    RegisterStoreTemplates();
    RegisterHeroAndArenaTemplates();
    RegisterChallengeScene();
    RegisterDailyRewardsTemplates();
    InstallGameHooks();   // the game's wiring: every hook is filled there
#ifdef ORVANTHE_DEVTOOLS
    RegisterDevTools();   // developer builds only: cheats and a save editor
#endif
    // The front end's fallback when the start scene is not registered (app/StartScene.h).
    engine::SceneManager::Register("Empty", [] { engine::GameObject::Create("Main Camera"); });
}

} // namespace content
