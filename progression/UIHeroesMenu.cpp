/*
 * Runs the heroes window and the three components it works with: list rows, a skin browser and a
 * preview stage. Initialize finds or makes the stage, picks the hero to show, builds the list and
 * gives the preview camera a fresh render target. A row press goes through SelectHero, which
 * refreshes the texts and the stage, and then through the OnHeroSelected event, which refills the
 * skin browser. Upgrades and slot changes write to PlayerSaveController, and UpdateWindow redraws
 * the window from that state. Closing takes two steps: ButtonClose detaches the camera, and
 * FinishClose releases the target at the frame's end and gives up the layer.
 */
#include "progression/UIHeroesMenu.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenUI.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/EventStoryPopup.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

namespace {

// Skips a widget the template has not set, so callers need no check of their own.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

std::string Grouped(float value) { return engine::Numbers::Grouped(value); }

void Play(SfxUI sound) {
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(sound);
}

// The enum name of the hero's type is the key used for skin lookups and analytics. No hero gives
// an empty string.
std::string HeroName(const HeroUnitData* hero) { return hero ? std::string(EnumName(hero->heroType)) : std::string(); }

// Gone from the scene at once (out of its parent and hidden); freed at the frame's end.
void DestroyNow(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    // Destroy frees the object later, so it is detached here to take it out of its parent's child
    // count at once. PlaceEscorts and EscortIn rely on this when they look at a slot's first
    // child.
    go->transform()->SetParent(nullptr, false);
    engine::Destroy(go);
}

template <class T>
void Unregister(T* self) {
    // Removes the registration when it still points at this object. If another instance has
    // registered since, its entry stays.
    if (TarvelInjector::the().TryGet<T>() == self) TarvelInjector::the().RemoveObject<T>(false);
}

} // namespace

// --- row --------------------------------------------------------------------------------

void UIHeroSelectButton::CreateButton(const HeroUnitData* data, UIHeroesMenu* menu) {
    heroData = data;
    heroesMenu = menu;
    if (heroPortrait && data) heroPortrait->sprite = data->heroPortrait;
    // Comes last because UpdateButton reads both heroData and heroesMenu, the latter to decide
    // which frame to draw.
    UpdateButton();
}

void UIHeroSelectButton::UpdateButton() {
    if (!heroData) return;
    SetText(heroName, engine::Localization::Get(heroData->keyHeroName));
    SetText(heroLevel, std::to_string(heroData->currentLevel()));
    const UIHeroesMenu* menu = heroesMenu.get();
    // Selection is compared by hero type, not by record address. A row without a menu, or a menu
    // with no hero shown, gets the normal frame.
    const bool selected = menu && menu->unitSelected && menu->unitSelected->heroType == heroData->heroType;
    if (portraitFrame) portraitFrame->sprite = selected ? selectedFrame : normalFrame;
}

void UIHeroSelectButton::Select() {
    Play(SfxUI::ClickDefault);
    // The menu switches hero first, so by the time the event's listeners run, unitSelected and the
    // preview already show the pressed hero.
    if (UIHeroesMenu* menu = heroesMenu.get()) menu->SelectHero(heroData);
    if (OnHeroSelected.Count() > 0) OnHeroSelected.Invoke(heroData);
}

// --- skin browser ----------------------------------------------------------------------

void HeroesUISkinSelection::Awake() {
    // OnHeroSelected is static and shared by all rows, so this handler must be removed in
    // OnDestroy or the event would keep calling a destroyed browser.
    UIHeroSelectButton::OnHeroSelected.Add(engine::Bind(this, &HeroesUISkinSelection::OnHeroSelected));
}

void HeroesUISkinSelection::OnDestroy() {
    UIHeroSelectButton::OnHeroSelected.Remove(engine::Bind(this, &HeroesUISkinSelection::OnHeroSelected));
}

// Rebuilds the skin list for a hero and starts at the stored skin. It ends in UpdateVisuals, which
// also selects the skin it lands on, so with two or more skins configuring writes a selection as
// well as drawing one.
void HeroesUISkinSelection::Configure(const HeroUnitData* selectedHero) {
    _heroSkins.clear();
    _currentSelectedSkinIndex = 0;
    _currentSelectedHero = selectedHero;
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    if (skins && selectedHero)
        for (const auto& skin : skins->GetUnlockedSkins(HeroName(selectedHero))) _heroSkins.push_back(skin->SkinKey);
    // One skin or none leaves nothing to browse. Past this test skins cannot be null, since the
    // list is filled only through it.
    if (_heroSkins.size() < 2) {
        if (_skinSelectionHeader) _skinSelectionHeader->SetActive(false);
    } else {
        if (_skinSelectionHeader) _skinSelectionHeader->SetActive(true);
        auto selected = skins->GetSelectedSkinForHero(HeroName(selectedHero));
        auto at = selected ? std::find(_heroSkins.begin(), _heroSkins.end(), selected->SkinKey) : _heroSkins.end();
        // With no match the iterator is the end, so the index equals the list size, one past the
        // last skin. UpdateVisuals brings it back into range: with 3 skins, 3 becomes 2.
        _currentSelectedSkinIndex = static_cast<int>(at - _heroSkins.begin());
    }
    UpdateVisuals();
}

std::string HeroesUISkinSelection::CurrentSkin() const {
    // An index outside the list, which includes any index into an empty list, gives an empty key.
    if (_currentSelectedSkinIndex < 0 || _currentSelectedSkinIndex >= static_cast<int>(_heroSkins.size())) return {};
    return _heroSkins[static_cast<size_t>(_currentSelectedSkinIndex)];
}

// Draws the browser for the current index and stores that skin as the hero's choice. With fewer
// than two skins it hides the header and the story button and selects nothing.
void HeroesUISkinSelection::UpdateVisuals() {
    if (_heroSkins.size() < 2) {
        if (_storyButton) _storyButton->SetActive(false);
        if (_skinSelectionHeader) _skinSelectionHeader->SetActive(false);
        return;
    }
    const int last = static_cast<int>(_heroSkins.size()) - 1;
    // An index out of range on either side lands on the last skin. This must come before
    // CurrentSkin, which would otherwise return an empty key that SelectSkin would then receive.
    if (_currentSelectedSkinIndex < 0 || _currentSelectedSkinIndex > last) _currentSelectedSkinIndex = last;
    const std::string key = CurrentSkin();
    if (_skinSelectionHeader) _skinSelectionHeader->SetActive(true);
    // Keys containing "_Base" get no story button; for any other key it is shown.
    if (_storyButton) _storyButton->SetActive(key.find("_Base") == std::string::npos);
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    if (_skinNameLabel && skins) _skinNameLabel->text = skins->GetSkinNameMockUp(key);
    if (_prevSkinButton) _prevSkinButton->SetActive(_currentSelectedSkinIndex != 0);
    if (_nextSkinButton) _nextSkinButton->SetActive(_currentSelectedSkinIndex < last);
    if (skins) skins->SelectSkin(HeroName(_currentSelectedHero), key);
}

void HeroesUISkinSelection::NextSkinButton() {
    // May step one past the last skin; UpdateVisuals clamps it, so pressing next at the end stays
    // there.
    if (_currentSelectedSkinIndex < static_cast<int>(_heroSkins.size())) ++_currentSelectedSkinIndex;
    UpdateVisuals();
}

void HeroesUISkinSelection::PrevSkinButton() {
    if (_currentSelectedSkinIndex > 0) --_currentSelectedSkinIndex;
    UpdateVisuals();
}

// Looks up the arena event that awards the selected skin and opens its story popup. Nothing opens
// when there is no selected skin, no event for it or no popup template.
void HeroesUISkinSelection::ShowSkinStory() {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    auto selected = skins ? skins->GetSelectedSkinForHero(HeroName(_currentSelectedHero)) : nullptr;
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    const EventDefinition* event = selected && arena ? arena->GetColliseumEventBySkinAwarded(selected->SkinKey) : nullptr;
    if (!event || !engine::Resources::HasTemplate(EventStoryPopup::kTemplatePath)) return;
    engine::GameObject* go = engine::Resources::Instantiate(EventStoryPopup::kTemplatePath);
    if (auto* story = go ? go->GetComponentInChildren<EventStoryPopup>(true) : nullptr) story->Initialize(*event, 3, nullptr);
}

// --- preview stage ---------------------------------------------------------------------

void HeroPreviewManager::Awake() { TarvelInjector::the().SetObject<HeroPreviewManager>(this); }

void HeroPreviewManager::OnDestroy() { Unregister(this); }

void HeroPreviewManager::RefreshPreview(const HeroUnitData* hero) {
    // Stored before the two Place calls, since both read the hero from heroData rather than from a
    // parameter.
    heroData = hero;
    PlaceHero();
    PlaceEscorts();
}

void HeroPreviewManager::PlaceHero() {
    if (currentHero) DestroyNow(currentHero.get());
    // Cleared before the early returns below, so a missing hero, position or template leaves no
    // reference to the figure just destroyed.
    currentHero = nullptr;
    if (!heroData || !heroPosition) return;
    const std::string path = std::string(HeroUnitData::HEROES_PREFIX) + heroData->nameHeroTemplate;
    if (!engine::Resources::HasTemplate(path)) {
        LogHelper::LogWarning("no preview figure \"" + path + "\"");
        return;
    }
    engine::GameObject* hero = engine::Resources::Instantiate(path, heroPosition->transform());
    if (!hero) return;
    currentHero = hero;
    if (HeroesSkinsManager* skins = HeroesSkinsManager::Instance()) skins->SetSkin(hero, HeroName(heroData));
    const float scale = heroData->cohortType == UnitType::Mounted ? 0.6f : 0.8f;
    hero->transform()->localScale = {scale, scale, scale};
    if (auto* animator = hero->GetComponentInChildren<engine::Animator>(true)) animator->SetTrigger("Idle");
}

// Refills the escort slots with soldiers of the hero's cohort type at the player's current tech
// tier. Slots beyond the unlocked number are filled too, but darkened, so the player sees what
// higher levels bring.
void HeroPreviewManager::PlaceEscorts() {
    if (!heroData) return;
    const int unlocked = C::GetSoldierAmmount(heroData->currentLevel());
    const int tier = UpgradesController::GetUnitTechIndex(UpgradesController::GetUnitTechTree(heroData->cohortType));
    // Melee is the fallback for cohort types not tested below. The tier then indexes the chosen
    // list, so the paths must stand in tier order: tier 2 takes the third path.
    const std::vector<std::string>* templates = &meleeTemplates;
    if (heroData->cohortType == UnitType::Archer) templates = &rangedTemplates;
    if (heroData->cohortType == UnitType::Spear) templates = &spearTemplates;
    if (heroData->cohortType == UnitType::Mounted) templates = &mountedTemplates;
    const float scale = heroData->cohortType == UnitType::Mounted ? 0.75f : 1.0f;
    for (size_t i = 0; i < soldiers.size(); ++i) {
        if (!soldiers[i]) continue;
        engine::Transform* slot = soldiers[i]->transform();
        // The old soldier goes before the tier and template checks, so a slot with no figure for
        // this tier ends up empty instead of keeping the former hero's escort.
        if (slot->childCount() > 0) DestroyNow(slot->GetChild(0)->gameObject());
        slot->localScale = {scale, scale, scale};
        if (tier < 0 || tier >= static_cast<int>(templates->size())) continue;
        const std::string& path = (*templates)[static_cast<size_t>(tier)];
        if (!engine::Resources::HasTemplate(path)) continue;
        engine::GameObject* soldier = engine::Resources::Instantiate(path, slot);
        // Slots count from 0: with 3 unlocked, slots 0 to 2 keep their colours and slot 3 onward
        // is darkened.
        if (!soldier || static_cast<int>(i) < unlocked) continue;
        // A locked escort stands dark.
        for (auto* sr : soldier->GetComponentsInChildren<engine::SpriteRenderer>(true))
            engine::TweenUI::Color(sr, engine::Color{0, 0, 0, 1}, 0.1f);
    }
}

engine::GameObject* HeroPreviewManager::EscortIn(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(soldiers.size()) || !soldiers[static_cast<size_t>(slot)]) return nullptr;
    engine::Transform* t = soldiers[static_cast<size_t>(slot)]->transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

// Lights up the escort a level-up has just unlocked, without rebuilding the stage. It compares the
// soldier count of the current level with that of the level below, so it has to run after the
// level was raised.
void HeroPreviewManager::RefreshUnlockedUnits() {
    if (!heroData) return;
    const int level = heroData->currentLevel();
    const int before = C::GetSoldierAmmount(level - 1);
    const int now = C::GetSoldierAmmount(level);
    if (before >= now) return;
    // The newest soldier stands in slot now - 1: if the count goes from 2 to 3, slot 2 turns from
    // black to white. EscortIn gives null for an empty or absent slot.
    if (engine::GameObject* soldier = EscortIn(now - 1))
        for (auto* sr : soldier->GetComponentsInChildren<engine::SpriteRenderer>(true))
            engine::TweenUI::Color(sr, engine::Color::white(), 0.1f);
}

// --- window -----------------------------------------------------------------------------

void UIHeroesMenu::Awake() { TarvelInjector::the().SetObject<UIHeroesMenu>(this); }

void UIHeroesMenu::OnDestroy() {
    // A fresh Bind of the same object and method matches the one added in Initialize, so no handle
    // needs to be kept.
    if (UpgradesController* up = Upgrades()) up->onHeroesSetted.RemoveCallback(engine::Bind(this, &UIHeroesMenu::UpdateWindow), true);
    if (UILayersController* layers = UpgradeWindowHooks::Layers())
        layers->layerClosed.RemoveCallback(engine::Bind(this, &UIHeroesMenu::OnLayerClosed), true);
    Unregister(this);
}

UpgradesController* UIHeroesMenu::Upgrades() const { return UpgradeWindowHooks::Upgrades(); }

// Returns a pointer into the configHeroesData list. unitSelected, heroesUnlocked and the rows hold
// such pointers, so the list must not be resized or replaced while the window uses it.
const HeroUnitData* UIHeroesMenu::RecordOf(HeroeType type) const {
    if (!configHeroesData) return nullptr;
    for (const auto& hero : configHeroesData->heroes)
        if (hero.heroType == type) return &hero;
    return nullptr;
}

// A hero counts as owned once its level is above 0; BuildList uses the same test.
int UIHeroesMenu::OwnedCount() const {
    int owned = 0;
    if (configHeroesData)
        for (const auto& hero : configHeroesData->heroes) owned += hero.currentLevel() > 0 ? 1 : 0;
    return owned;
}

// Runs at each opening. The order matters: the stage must exist before SelectHero fills it, the
// list must be built before the scroll position is worked out, and the render target must be
// created before AttachPreview.
void UIHeroesMenu::Initialize(int heroSlotIndex) {
    _selectedHeroIndex = heroSlotIndex;
    closing_ = false;
    UpgradesController* up = Upgrades();
    if (!configHeroesData) configHeroesData = up && up->configHeroesData ? up->configHeroesData : ConfigHeroesData::Load();
    if (!heroPreviewManager) heroPreviewManager = TarvelInjector::the().InjectInstance<HeroPreviewManager>();
    if (!heroPreviewManager && !previewStageTemplate.empty() && engine::Resources::HasTemplate(previewStageTemplate)) {
        engine::GameObject* stage = engine::Resources::Instantiate(previewStageTemplate);
        // The stage outlives scene changes. It registers itself in Awake, so a later window can
        // find it through the injector instead of making another.
        engine::DontDestroyOnLoad(stage);
        heroPreviewManager = stage->GetComponent<HeroPreviewManager>();
    }
    if (HeroPreviewManager* stage = heroPreviewManager.get()) {
        // FinishClose switches the stage off, so each opening has to switch it on again.
        stage->gameObject()->SetActive(true);
        if (!cameraPreview) cameraPreview = stage->GetComponentInChildren<engine::Camera>(true);
    }
    UILayersController* layers = UpgradeWindowHooks::Layers();
    // The component is reused between openings; without this flag each one would add the callbacks
    // again and UpdateWindow would run several times per event.
    if (!subscribed_) {
        subscribed_ = true;
        if (up) up->onHeroesSetted.AddCallback(engine::Bind(this, &UIHeroesMenu::UpdateWindow));
        if (layers) layers->layerClosed.AddCallback(engine::Bind(this, &UIHeroesMenu::OnLayerClosed));
    }
    if (MainController* main = UpgradeWindowHooks::Main()) main->HideOffer();
    TarvelInjector::the().SetObject<UIHeroesMenu>(this);
    if (layers) layer = layers->AddLayer(gameObject(), true);

    // Without the upgrades controller the slot is read straight from the save, with the index
    // clamped to the two slots.
    HeroeType slotHero = up ? up->GetHeroInSlot(heroSlotIndex)
                            : PSC::heroeSelected[static_cast<size_t>(std::clamp(heroSlotIndex, 0, 1))];
    const HeroUnitData* shown = RecordOf(slotHero);
    // A slot that holds no known hero falls back to the first owned one in record order. If none
    // is owned, shown stays null and the window opens without a hero.
    if (!shown && configHeroesData)
        for (const auto& hero : configHeroesData->heroes)
            if (hero.currentLevel() > 0) {
                shown = &hero;
                break;
            }
    SelectHero(shown);
    BuildList();
    const int n = static_cast<int>(heroesUnlocked.size());
    // A list that fits its view has nowhere to scroll to.
    const bool fits = scrollRect && contentTransform &&
                      contentTransform->size().y <= engine::RectTransform::Of(scrollRect->gameObject())->size().y;
    // The n > 1 test also keeps the division by n - 1 away from zero.
    if (n > 1 && scrollRect && !fits) {
        const int i = static_cast<int>(std::find(heroesUnlocked.begin(), heroesUnlocked.end(), unitSelected) - heroesUnlocked.begin());
        // Position 1 is the top of the list and 0 the bottom. With 5 heroes and the second one
        // shown, i is 1 and the position 1 - 1/4 = 0.75. A hero not in the list gives i = n, which
        // the clamp turns into 0.
        scrollRect->SetVerticalNormalizedPosition(std::clamp(1.0f - static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f));
    }
    UpdateWindow();
    targetTexture = std::make_shared<engine::RenderTexture>(kPreviewSize, kPreviewSize, 24, engine::RenderTextureFormat::ARGB32);
    targetTexture->filterMode = engine::FilterMode::Trilinear;
    targetTexture->Create();
    AttachPreview();
    if (heroPreview) heroPreview->texture = targetTexture;
    _isUpdatingHero = false;
    _hasMadeAnUpgrade = false;
    // The first hero is chosen without a row press, so no OnHeroSelected event is raised and the
    // browser has to be filled directly.
    if (_heroesUISkinSelection) _heroesUISkinSelection->Configure(unitSelected);
}

// The preview camera is on only while it draws into the target, so it never
// stands in for the screen's camera.
void UIHeroesMenu::AttachPreview() {
    if (!cameraPreview || !targetTexture) return;
    cameraPreview->SetTargetTexture(targetTexture);
    cameraPreview->SetEnabled(true);
}

void UIHeroesMenu::SelectHero(const HeroUnitData* hero) {
    // Set before UpdateWindow, which takes the stats from it and lets the rows choose their frames
    // by it. Null is accepted: the stat texts then stay as they were.
    unitSelected = hero;
    UpdateWindow();
    if (heroPreviewManager) heroPreviewManager->RefreshPreview(hero);
}

// Destroys the old rows and makes one for each owned hero. heroSelectors keeps one entry per
// record, empty for heroes not owned, while heroesUnlocked holds the owned heroes without gaps.
void UIHeroesMenu::BuildList() {
    for (auto& row : heroSelectors)
        if (row) DestroyNow(row->gameObject());
    heroSelectors.clear();
    heroesUnlocked.clear();
    if (!configHeroesData) return;
    heroSelectors.resize(configHeroesData->heroes.size());
    int placed = 0;
    for (size_t k = 0; k < configHeroesData->heroes.size(); ++k) {
        const HeroUnitData& hero = configHeroesData->heroes[k];
        if (hero.currentLevel() <= 0) continue;
        // Added before the template check, so the list of owned heroes is complete even when no
        // row can be made.
        heroesUnlocked.push_back(&hero);
        if (heroItemTemplate.empty() || !engine::Resources::HasTemplate(heroItemTemplate)) continue;
        engine::GameObject* go = engine::Resources::Instantiate(
            heroItemTemplate, viewportContent ? viewportContent->transform() : nullptr);
        go->name = "HeroRow_" + std::string(EnumName(hero.heroType));
        auto* row = go->GetComponentInChildren<UIHeroSelectButton>(true);
        if (row) row->CreateButton(&hero, this);
        // Rows hang down from the top: the first sits at y = -10, the third at -10 - 70 * 2 =
        // -150. Counting placed rows rather than records leaves no gaps for heroes not owned.
        if (auto* rect = engine::RectTransform::Of(go))
            rect->SetAnchoredPosition({0, static_cast<float>(-kRowTop - kRowSpacing * placed)});
        heroSelectors[k] = row;
        ++placed;
    }
    if (contentTransform) {
        // Three owned heroes give a height of 10 + 70 * 3 = 220.
        contentTransform->SetSizeWithCurrentAnchors(
            engine::RectTransform::Axis::Vertical,
            static_cast<float>(kRowTop + kRowSpacing * static_cast<int>(heroesUnlocked.size())));
    }
}

// Redraws texts, locks, slot pictures and rows from the save and the selected record. It changes
// no game state, so it can be called after any change, and it also serves as the onHeroesSetted
// callback.
void UIHeroesMenu::UpdateWindow() {
    if (heroShortcutButton) heroShortcutButton->interactable = PSC::playerWave() >= C::heroTutorialWaveUnlock;
    if (const HeroUnitData* hero = unitSelected) {
        const int level = hero->currentLevel();
        const int hp = static_cast<int>(hero->GetHeroHealth(-1));
        const int attack = static_cast<int>(hero->GetHeroAttack(-1));
        const int defence = static_cast<int>(hero->GetHeroDefence(-1));
        SetText(hpStatText, Grouped(static_cast<float>(hp)));
        SetText(attackStatText, Grouped(static_cast<float>(attack)));
        SetText(defenseStatText, Grouped(static_cast<float>(defence)));
        SetText(heroLevel, Grouped(static_cast<float>(level)));
        SetText(heroUpgradePrice, Grouped(static_cast<float>(hero->GetHeroUpgradePrice(-1))));
        HeroUnitData& record = const_cast<HeroUnitData&>(*hero);
        SetText(heroAbility, record.powerDescription());
        SetText(heroTitle, record.unitName());
        const auto faction = static_cast<size_t>(hero->faction);
        if (heroRibbon && faction < heroFactionRibbons.size()) heroRibbon->sprite = heroFactionRibbons[faction];
        const bool atMax = hero->maxLevel();
        // Each stat is cut to a whole number before subtracting, so the gain matches the figures
        // on screen: 100.6 and 110.4 show as 100 and 110, a gain of 10. At the top level the gains
        // are worked out but the "max" text is shown instead.
        const int gains[3] = {static_cast<int>(hero->GetHeroHealth(level + 1)) - hp,
                              static_cast<int>(hero->GetHeroAttack(level + 1)) - attack,
                              static_cast<int>(hero->GetHeroDefence(level + 1)) - defence};
        engine::Ref<engine::Text>* gainTexts[3] = {&hPStatUpgrade, &attackStatUpgrade, &defenseStatUpgrade};
        const std::string maxText = engine::Localization::Get("NORMAL/max_big");
        for (int i = 0; i < 3; ++i) {
            engine::Text* t = gainTexts[i]->get();
            if (!t) continue;
            t->text = atMax ? maxText : "+" + Grouped(static_cast<float>(gains[i]));
            t->color = atMax ? engine::Color::white() : upgradeColor;
        }
        // Must follow the price text set above, which it replaces once the hero can go no further.
        if (atMax && heroUpgradePrice) {
            heroUpgradePrice->text = maxText;
            heroUpgradePrice->color = engine::Color::white();
        }
        if (upgradeButton) upgradeButton->interactable = !atMax;
        for (size_t i = 0; i < soldierLvlReq.size(); ++i) {
            // Escort slot i opens at level 12 * (i + 1): the first at 12, the second at 24. The
            // lock stays up while the level is below that, so level 12 exactly removes the first.
            const int needed = kEscortLevelStep * static_cast<int>(i + 1);
            SetText(soldierLvlReq[i], engine::Numbers::Grouped(static_cast<float>(needed)));
            if (i < soldierLocks.size() && soldierLocks[i]) soldierLocks[i]->SetActive(level < needed);
        }
    }
    // With a single hero there is nothing to swap, so both slot buttons are off and the second
    // slot shows a lock.
    const bool several = OwnedCount() > 1;
    if (heroSlotButton) heroSlotButton->interactable = several;
    if (secondHeroSlotButton) secondHeroSlotButton->interactable = several;
    if (secondHeroSlotImage) secondHeroSlotImage->sprite = several ? assignArrow : assignLock;
    for (size_t i = 0; i < heroPortrait.size() && i < PSC::heroeSelected.size(); ++i) {
        if (!heroPortrait[i]) continue;
        const HeroUnitData* hero = RecordOf(PSC::heroeSelected[i]);
        heroPortrait[i]->sprite = hero ? hero->heroPortrait : emptyPortait;
    }
    SetText(gemsCounter, engine::Numbers::Grouped(static_cast<float>(PSC::playerXpPotions())));
    for (auto& row : heroSelectors)
        if (row) row->UpdateButton();
}

// Buys one level of the shown hero for potions, or opens the store's chest panel when there are
// too few. The maximum level is not tested here; UpdateWindow turns the button off at that point.
void UIHeroesMenu::UpgradeCurrentHero() {
    if (_isUpdatingHero || !unitSelected) return;
    _isUpdatingHero = true;
    _hasMadeAnUpgrade = true;
    // Taken before the level is raised, so the player pays the price that was on display. Having
    // exactly that many potions is enough.
    const int price = unitSelected->GetHeroUpgradePrice(-1);
    if (PSC::playerXpPotions() < price) {
        if (UIController* display = UpgradeWindowHooks::Display()) display->ButtonPressStore(kStoreChestsPanel);
    } else {
        Play(SfxUI::ClickBuy);
        PSC::playerXpPotions(PSC::playerXpPotions() - price);
        const int index = unitSelected->heroIndex();
        // Raises the level in the save; the calls below come after it so that the window, the
        // analytics event and the stored save carry the new level.
        if (index >= 0 && index < PSC::kHeroes) ++PSC::heroeLvl[static_cast<size_t>(index)];
        UpdateWindow();
        UpgradeHeroAnalyticEvent::Instance()->Send(PSC::playerWave(), HeroName(unitSelected), unitSelected->currentLevel());
        PSC::SaveBoughtBuilding();
        if (UIController* display = UpgradeWindowHooks::Display()) display->UpdateUIGems(false);
        TarvelEventHandler::onUpgradeHero.Dispatch();
    }
    if (heroPreviewManager) heroPreviewManager->RefreshUnlockedUnits();
    _isUpdatingHero = false;
}

// Puts the shown hero into slot 0 or 1. If it already holds the other slot the two heroes trade
// places, so the same hero does not fill both: with A and B in the slots, assigning A to slot 1
// gives B and A. A hero from outside the slots simply replaces the one there, as C in slot 0 gives
// C and B.
void UIHeroesMenu::ButtonAssignHero(int slot) {
    if (!unitSelected || slot < 0 || slot > 1) return;
    Play(SfxUI::ClickDefault);
    auto& S = PSC::heroeSelected;
    const HeroeType h = unitSelected->heroType;
    if (OwnedCount() > 1 && S[0] == h && slot == 1) {
        S[0] = S[1];
        S[1] = h;
    } else if (OwnedCount() > 1 && S[1] == h && slot == 0) {
        S[1] = S[0];
        S[0] = h;
    } else {
        S[static_cast<size_t>(slot)] = h;
    }
    Hero1UserProperty::Instance()->Set(slot == 0 ? HeroName(unitSelected) : std::string());
    Hero2UserProperty::Instance()->Set(slot == 1 ? HeroName(unitSelected) : std::string());
    // Follows the slot change, so the structure is set up with the new pair, and precedes the
    // save.
    if (UpgradesController* up = Upgrades()) up->SetInitialStructure(true);
    PSC::SaveBoughtBuilding();
    UpdateWindow();
}

void UIHeroesMenu::ButtonOpenStore() {
    if (UIController* display = UpgradeWindowHooks::Display()) display->ButtonPressStore(kStoreHeroesPanel);
}

// Called when any layer closes, and acts only if this window is then on top. The list is rebuilt
// rather than refreshed, so a hero gained in a window above it, such as the store, gets its row.
void UIHeroesMenu::OnLayerClosed(UILayer) {
    UILayersController* layers = UpgradeWindowHooks::Layers();
    if (closing_ || !layers || !gameObject()->activeInHierarchy() || !layers->IsCurrentLayer(layer)) return;
    AttachPreview();
    BuildList();
    UpdateWindow();
}

void UIHeroesMenu::Update() {
    if (closing_) return;
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer)) ButtonClose();
}

void UIHeroesMenu::ButtonClose() {
    // closing_ stays set until FinishClose runs at the frame's end, so a second press or the back
    // key in between does not start another close.
    if (closing_) return;
    closing_ = true;
    // Upgrades change the save while the window is open; the controller is asked to set its heroes
    // here, once for the whole visit.
    if (_hasMadeAnUpgrade)
        if (UpgradesController* up = Upgrades()) up->SetHeroes();
    Play(SfxUI::ClickClose);
    // The camera must let go of the target before FinishClose releases it, and being off it does
    // not draw to the screen once it has no target.
    if (cameraPreview) {
        cameraPreview->SetEnabled(false);
        cameraPreview->SetTargetTexture(nullptr);
    }
    StartCoroutine(FinishClose());
}

engine::Routine UIHeroesMenu::FinishClose() {
    // Waits until the frame has been drawn, since the preview image still shows the target during
    // it.
    co_await engine::EndOfFrame();
    // The image drops the texture before its release, so it is not left pointing at a released
    // target.
    if (heroPreview) heroPreview->texture = nullptr;
    if (targetTexture) targetTexture->Release();
    if (HeroPreviewManager* stage = heroPreviewManager.get()) stage->gameObject()->SetActive(false);
    targetTexture = nullptr;
    closing_ = false;
    // Without a layers controller there is no layer to close, so the window hides itself. The
    // display is told last, when the window is already gone.
    if (UILayersController* layers = UpgradeWindowHooks::Layers())
        layers->CloseOwnLayer(layer);
    else
        gameObject()->SetActive(false);
    if (UIController* display = UpgradeWindowHooks::Display()) display->BackFromUpgradeWindow();
}
