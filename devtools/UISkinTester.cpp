/*
 * Runs the unlocked-skins lookup for one hero, if a manager exists.
 */
#include "devtools/UISkinTester.h"

#include "progression/HeroesSkinsManager.h"

void UISkinTester::ListSkins(std::string heroName) {
    if (HeroesSkinsManager* skins = HeroesSkinsManager::Instance()) (void)skins->GetUnlockedSkins(heroName);
}
