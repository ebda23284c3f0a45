/*
 * Fills the pop-ups for a recruitable character, a finished recruitment and a won skin, and leads
 * on to the window that follows. In the first two, Initialize sets the widgets, then adds a layer
 * and keeps its handle, and closing goes through that handle so other layers stay as they are. The
 * skin pop-up adds no layer here: Setup stores the event and OpenHeroesPanel reads the hero and
 * skin from it, so Setup must come first.
 */
#include "progression/UIUnlockCharacter.h"

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/TweenUI.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UIManager.h"
#include "liveops/ColliseumEventsManager.h"
#include "map/UIMapController.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/UIHeroesMenu.h"
#include "progression/UIStoreMenu.h"
#include "progression/UpgradeWindowHooks.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

namespace {

void Play(SfxUI sound) {
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(sound);
}

// Gives null for an index outside the list, and SetPicture then leaves the image with the sprite
// it had.
const std::string* Entry(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

void SetPicture(const engine::Ref<engine::Image>& image, const std::vector<std::string>& list, int index) {
    if (const std::string* sprite = Entry(list, index); sprite && image) image->sprite = *sprite;
}

std::string HeroUnitName(int recordIndex) {
    return engine::Localization::Get("MAP/invasion_unit_hero" + std::to_string(recordIndex));
}

// Takes the first config available: the caller's own, then the one the upgrades controller holds,
// and only then a call to Load.
std::shared_ptr<ConfigHeroesData> Heroes(std::shared_ptr<ConfigHeroesData> own) {
    if (own) return own;
    if (UpgradesController* up = UpgradeWindowHooks::Upgrades(); up && up->configHeroesData) return up->configHeroesData;
    return ConfigHeroesData::Load();
}

} // namespace

// --- recruit pop-up ----------------------------------------------------------------------

void UIUnlockCharacter::Initialize(ArmyType type, int index, std::function<void()> onClose) {
    characterType = type;
    characterIndex = index;
    onCloseAction = std::move(onClose);
    // Index 3 is still an ordinary hero and 4 is the first tavern hero, for which the chest button
    // gives way to the close button and the power description is filled in.
    isTavernHero = type == ArmyType::Heroe && index > 3;
    if (isTavernHero) {
        if (buttonChest) buttonChest->SetActive(false);
        if (buttonClose) buttonClose->SetActive(true);
        if (tavernHeroObject) tavernHeroObject->SetActive(true);
        heroesData = Heroes(heroesData);
        if (heroesData && index < static_cast<int>(heroesData->heroes.size()) && textDescription)
            textDescription->text = heroesData->heroes[static_cast<size_t>(index)].powerDescription();
    }
    if (type == ArmyType::Mercenary) {
        SetPicture(imageCharacter, spriteMercenaries, index);
        engine::PlayerPrefs::SetInt("tutorial_mercenary_" + std::to_string(index), 1);
        if (textTitle) textTitle->text = engine::Localization::Get("MAP/title_unlock_mercenary");
        if (textName) textName->text = ConfigPrefsController::GetMercenaryName(index);
        if (imageButtonStore) imageButtonStore->sprite = spriteButtonMercenaries;
    } else {
        // Every type but Mercenary lands here and gets the hero picture, texts and preference.
        SetPicture(imageCharacter, spriteHeroes, index);
        engine::PlayerPrefs::SetInt("tutorial_hero_" + std::to_string(index), 1);
        if (textTitle) textTitle->text = engine::Localization::Get("MAP/title_unlock_hero");
        if (textName) textName->text = HeroUnitName(index);
        if (imageButtonStore) imageButtonStore->sprite = spriteButtonHeroes;
    }
    PlayerSaveController::CheckpointSave();
    Play(SfxUI::CharacterUnlock);
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
}

void UIUnlockCharacter::Update() {
    // closed_ is tested first, so a pop-up that has already closed does not take the back key.
    if (!closed_ && UILayersController::TakeBackKeyAnyLayer()) ButtonPressStore();
}

void UIUnlockCharacter::ButtonPressStore() {
    if (closed_) return;
    // This branch must come before closed_ is set: ButtonPressClose returns at once when the flag
    // is true, and the layer and callback would be left untouched.
    if (isTavernHero) {
        ButtonPressClose();
        return;
    }
    closed_ = true;
    // The crystals panel serves a type that is neither hero nor mercenary. Hero index 2 opens
    // panel 2 with IsUnlockingTutorial true, any other hero sets it to false, and a mercenary
    // leaves it unchanged.
    int panel = kCrystalsPanel;
    if (characterType == ArmyType::Heroe) {
        panel = kHeroesPanel;
        // The store's hero-unlock mode: the heroes panel then offers only the Arcani.
        UIStoreMenu::IsUnlockingTutorial = characterIndex == 2;
    } else if (characterType == ArmyType::Mercenary) {
        panel = kMercenariesPanel;
    }
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    // The map's store is tried first, and the battle display's only when no map controller is
    // found. onCloseAction does not run on this path.
    if (auto* map = TarvelInjector::the().InjectInstance<UIMapController>())
        map->ButtonPressStore(panel);
    else if (UIController* display = UpgradeWindowHooks::Display())
        display->ButtonPressStore(panel);
}

void UIUnlockCharacter::ButtonPressClose() {
    if (closed_) return;
    closed_ = true;
    Play(SfxUI::ClickClose);
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    // The callback is moved into a local before it runs, so it stays alive even if it destroys
    // this pop-up; an empty one is skipped.
    if (auto action = std::move(onCloseAction)) action();
}

// --- recruited banner --------------------------------------------------------------------

void AnimationUnlockCharacter::Initialize(const HeroUnitData& heroData) {
    characterIndex = heroData.heroIndex();
    SetPicture(imagePortrait, spriteHeroes, characterIndex);
    // Types 1 to 7 map to name keys 0 to 6, so type 3 reads MAP/invasion_unit_hero2. Any other
    // type leaves the label as it was, while the picture goes by heroIndex.
    const int type = static_cast<int>(heroData.heroType);
    if (type >= 1 && type <= 7 && textName) textName->text = HeroUnitName(type - 1);
    Show();
}

void AnimationUnlockCharacter::Initialize(int mercenaryIndex) {
    characterIndex = mercenaryIndex;
    SetPicture(imagePortrait, spriteMercenaries, mercenaryIndex);
    if (textName) textName->text = ConfigPrefsController::GetMercenaryName(mercenaryIndex);
    Show();
}

void AnimationUnlockCharacter::Show() {
    UILayersController* layers = UpgradeWindowHooks::Layers();
    if (layers) layer = layers->AddLayer(gameObject(), false);
    // The banner's own layer closes when the time is up: a window the player
    // opened meanwhile stays open.
    engine::Ref<engine::GameObject> self(gameObject());
    closeCall_ = engine::Tween::DelayedCall(
        gameObject(), timeToDestroy,
        [this, self] {
            // Checked before layer is read, since layer is a member of the banner and gone with
            // it.
            if (!self) return;
            if (UILayersController* l = UpgradeWindowHooks::Layers(); l && l->IsOnStack(layer))
                l->CloseOwnLayer(layer);
            else
                self->SetActive(false);
        },
        true);
}

// Stops the pending call, which captured this.
void AnimationUnlockCharacter::OnDestroy() { closeCall_.Kill(); }

// --- skin reward ------------------------------------------------------------------------

void UISkinAwarded::OnEnable() {
    if (MainController* main = UpgradeWindowHooks::Main()) main->HideOffer();
    if (engine::Image* glow = _buttonGlow.get()) {
        glow->color = engine::Color::white();
        glow->SetEnabled(true);
        // Fades the glow from full alpha to 0.25 and back, 0.8 seconds each way, without end.
        engine::TweenUI::Color(glow, engine::Color{1, 1, 1, 0.25f}, 0.8f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
}

void UISkinAwarded::Setup(const EventDefinition& eventInPlay) {
    _eventPlaying = eventInPlay;
    const std::string portrait = ColliseumEventsManager::PortraitPath(eventInPlay.eventPortrait);
    if (!portrait.empty() && _heroSkinPortrait) _heroSkinPortrait->sprite = portrait;
    if (_skinNameLabel) _skinNameLabel->text = engine::Localization::Get(eventInPlay.eventTitle);
}

void UISkinAwarded::OpenHeroesPanel() {
    // Runs before OpenWindow, because closing all layers afterwards would take the heroes window
    // with it.
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseAllLayers(true);
    Play(SfxUI::ClickDefault);
    UIManager* manager = TarvelInjector::the().InjectInstance<UIManager>();
    engine::GameObject* window = manager ? manager->OpenWindow(Window::Heroes) : nullptr;
    UIHeroesMenu* menu = window ? window->GetComponentInChildren<UIHeroesMenu>(true) : nullptr;
    if (menu) {
        menu->Initialize(0);
        // Points into the menu's own list, at the first record whose type name equals the event's
        // heroName. With no match the menu stays as Initialize left it.
        const HeroUnitData* hero = nullptr;
        if (menu->configHeroesData)
            for (const auto& record : menu->configHeroesData->heroes)
                if (EnumName(record.heroType) == _eventPlaying.heroName) {
                    hero = &record;
                    break;
                }
        if (hero) {
            // The skin is selected before the hero, so SelectHero and the OnHeroSelected listeners
            // run with the new choice already made.
            if (HeroesSkinsManager* skins = HeroesSkinsManager::Instance())
                skins->SelectSkin(_eventPlaying.heroName, _eventPlaying.skinAwarded);
            menu->SelectHero(hero);
            UIHeroSelectButton::OnHeroSelected.Invoke(hero);
        }
    }
    engine::Destroy(gameObject());
}
