/*
 * Draws the wave bar and moves it on as the wave's time runs down. The five-argument UpdateTopBar
 * clears the bar, stores the wave's type, faction and unit sets, and ends in ShowMiniWave(false),
 * which draws the first state. From then on Update compares waveTimeActual with a threshold and
 * calls ShowMiniWave(true), which raises miniWaveIndex and draws the next state. That index links
 * the steps: it picks the threshold, the unit set and the holder's place, and ResetBar sets it
 * back to 0.
 */
#include "battle/UIWaveController.h"

#include <algorithm>

#include "battle/MainController.h"
#include "battle/WaveController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"
#include "map/WaveDravikan.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::GameObject;

namespace {
int Screen() { return static_cast<int>(MainController::worldScreen); }

void ShowImage(const engine::Ref<engine::Image>& i, bool show) {
    if (engine::Image* image = i.get()) image->gameObject()->SetActive(show);
}
} // namespace

void UIWaveController::Awake() {
    const auto& each = ConfigPrefsController::waveDravikanEachTime;
    // The config entries are taken last to first, so index 0 waits for each[2] and index 2 for
    // each[0]. Update walks the thresholds from the front, so they have to fall from entry to
    // entry, as the defaults 61, 35 and 10 do.
    timeDravikanInvasion = {each[2], each[1], each[0]};
    waveString = engine::Localization::Get("NORMAL/wave");
    reinforcementsString = engine::Localization::Get("NORMAL/reinforcements");
    rebelReinforcementsString = engine::Localization::Get("NORMAL/reinforcements_rebels");
    if (!waveController) waveController = GetComponent<WaveController>();
    TarvelInjector::the().SetObject<UIWaveController>(this);
}

void UIWaveController::OnDestroy() {
    // Only the registered bar removes itself; if another bar has registered since, its entry must
    // survive this one's end.
    if (TarvelInjector::the().InjectInstance<UIWaveController>() == this)
        TarvelInjector::the().RemoveObject<UIWaveController>(false);
}

// Joins prefix, faction and kind: faction 4 with type 1 gives
// "Canvas/WaveIcons/WaveIcon_Carthaginian_Spear". A faction outside 1 to 4 adds nothing, which
// leaves the kind alone, as in "WaveIcon_Spear".
std::string UIWaveController::IconPath(Faction faction, UnitType type) {
    static constexpr const char* kFaction[5] = {"", "Italian_", "Gaul_", "Iberian_", "Carthaginian_"};
    static constexpr const char* kKind[5] = {"Ranged", "Spear", "Melee", "Mounted", "Siege"};
    const int f = static_cast<int>(faction);
    const int k = static_cast<int>(type);
    return std::string(kIconsPath) + (f >= 1 && f <= 4 ? kFaction[f] : "") + (k >= 0 && k <= 4 ? kKind[k] : "");
}

// Two icons stand at -25 and 25, three at -40, 0 and 40.
float UIWaveController::IconX(int i, int count) {
    return count < 3 ? 50.0f * static_cast<float>(i) - 25.0f : 40.0f * static_cast<float>(i) - 40.0f;
}

float UIWaveController::HolderX(int index) {
    static constexpr float kX[3] = {100.0f, 7.5f, -100.0f};
    return index >= 0 && index <= 2 ? kX[index] : kX[2];
}

float UIWaveController::HolderPosition() const {
    const GameObject* holder = transformParent.get();
    return holder ? engine::RectTransform::Of(const_cast<GameObject*>(holder))->anchoredPosition().x : 0.0f;
}

void UIWaveController::SetHolderX(float x) {
    if (GameObject* holder = transformParent.get()) {
        auto* rect = engine::RectTransform::Of(holder);
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

// Moves the holder from wherever it is to x in one second. The holder is also the tween's target,
// which is what lets Tween::Kill(holder) stop the slide; y is read afresh at each step, so only x
// is driven.
void UIWaveController::SlideHolder(float x) {
    GameObject* holder = transformParent.get();
    if (!holder) return;
    auto* rect = engine::RectTransform::Of(holder);
    engine::Tween::To(
        holder, [rect] { return rect->anchoredPosition().x; },
        [rect](float v) { rect->SetAnchoredPosition({v, rect->anchoredPosition().y}); }, x, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(holder);
}

void UIWaveController::CleanOldIcons() {
    for (auto& icon : iconsArray)
        if (GameObject* go = icon.get()) engine::Destroy(go);
    iconsArray.clear();
}

void UIWaveController::ResetBar() {
    miniWaveIndex = 0;
    if (engine::Text* t = textBar.get()) t->text.clear();
    // The slide is killed before x is set, or its next step would overwrite the 0.
    if (GameObject* holder = transformParent.get()) engine::Tween::Kill(holder);
    SetHolderX(0.0f);
    for (auto& m : objectsSpawn) ShowImage(m, false);
    for (auto& b : objectsBanner) ShowImage(b, false);
    CleanOldIcons();
    ShowImage(imageParent, false);
}

void UIWaveController::SetTextWave() {
    if (engine::Text* t = textBar.get())
        t->text = waveString + " " + engine::Numbers::Grouped(PlayerSaveController::playerWave());
}

void UIWaveController::UpdateTopBar() {
    ResetBar();
    SetTextWave();
}

void UIWaveController::UpdateTopBar(BarType type, Faction faction, const std::vector<UnitType>& a,
                                    const std::vector<UnitType>& b, const std::vector<UnitType>& c) {
    // The reset has to come first: ShowMiniWave(false) below does not touch miniWaveIndex and
    // draws whatever index it finds.
    ResetBar();
    barType = type;
    barFaction = faction;
    unitTypeA = a;
    unitTypeB = b;
    unitTypeC = c;
    const int s = Screen();
    if (type == BarType::Invasion) {
        if (engine::Text* t = textBar.get()) t->text = s >= 4 ? rebelReinforcementsString : reinforcementsString;
        // Cleared here because the screen 2 branch only ORs into these flags. Screens 3 and 5 fill
        // neither, so they show the first banner alone.
        isSecondLegionPresent = isThirdLegionPresent = false;
        if (s == 4) {
            const size_t left = waveController ? waveController->WaveCohortFaction().size() : 0;
            isSecondLegionPresent = left > 0;
            // Six cohorts fill one further legion: with 6 left only the second banner shows, with
            // 7 the third as well.
            isThirdLegionPresent = left > 6;
            // Factions 2 to 5 map to sprites 1 to 4, so 2 gives "BannerGallic"; other values fall
            // back to sprite 0.
            const int f = static_cast<int>(faction);
            for (auto& banner : objectsBanner)
                if (engine::Image* img = banner.get()) img->sprite = spriteBanner[f >= 2 && f <= 5 ? f - 1 : 0];
        } else if (s == 2) {
            if (auto* army = TarvelInjector::the().InjectInstance<WaveDravikan>()) {
                // Slots 6 to 11 decide the second legion and 12 to 17 the third, so the list must
                // hold at least 18 entries. Slots 0 to 5 are not looked at, since the first banner
                // is shown regardless.
                const auto& slots = army->UnitTypeSelected();
                for (size_t i = 6; i < 12; ++i) isSecondLegionPresent = isSecondLegionPresent || slots[i] != ArmyType::None;
                for (size_t i = 12; i < 18; ++i) isThirdLegionPresent = isThirdLegionPresent || slots[i] != ArmyType::None;
            }
        }
        if (!objectsBanner.empty()) ShowImage(objectsBanner[0], true);
        if (objectsBanner.size() > 1) ShowImage(objectsBanner[1], isSecondLegionPresent);
        if (objectsBanner.size() > 2) ShowImage(objectsBanner[2], isThirdLegionPresent);
    } else {
        SetTextWave();
        if (type == BarType::Army)
            for (auto& m : objectsSpawn) ShowImage(m, true);
    }
    ShowMiniWave(false);
}

// With false it draws the current index, with true it steps to the next one first. Old icons are
// destroyed and new ones made on each call.
void UIWaveController::ShowMiniWave(bool changeMiniWave) {
    const int s = Screen();
    if (!changeMiniWave && s <= 1) ShowImage(imageParent, true);
    if (GameObject* holder = transformParent.get()) engine::Tween::Kill(holder);
    // The step comes before the drawing because everything below reads the new index.
    if (changeMiniWave && (barType == BarType::Army || barType == BarType::Invasion)) ++miniWaveIndex;
    // 100 is HolderX(0), so an army bar starts in place without a slide; other types stay at the 0
    // left by ResetBar.
    if (!changeMiniWave && barType == BarType::Army) SetHolderX(100.0f);
    CleanOldIcons();
    GameObject* holder = transformParent.get();
    // Icons become children of the holder and so slide with it. A missing holder or template just
    // leaves the icon out, and each icon made is recorded for CleanOldIcons.
    auto place = [&](const std::string& path, float x) {
        if (!holder || !engine::Resources::HasTemplate(path)) return;
        GameObject* icon = engine::Resources::Instantiate(path, holder->transform());
        if (!icon) return;
        engine::RectTransform::Of(icon)->SetAnchoredPosition({x, -1.0f});
        icon->transform()->localScale = {1, 1, 1};
        iconsArray.push_back(icon);
    };
    if (barType == BarType::Elephants) {
        place(std::string(kIconsPath) + "Carthaginian_Elephant", 0.0f);
        return;
    }
    if (barType == BarType::Invasion) {
        // Update stops stepping at index 3, so 4 is reached only through another caller.
        if (miniWaveIndex >= 4) {
            for (auto& b : objectsBanner) ShowImage(b, false);
            return;
        }
        // On the first drawing the index is 0 and no banner moves.
        for (int i = 0; i < miniWaveIndex && static_cast<size_t>(i) < objectsBanner.size(); ++i) {
            engine::Image* banner = objectsBanner[static_cast<size_t>(i)].get();
            if (!banner) continue;
            engine::Transform* t = banner->transform();
            // The two yoyo loops grow the banner by half and shrink it back in 0.5 s each, which
            // fills the 1 s delay before the rise below.
            engine::Tween::Scale(t, t->localScale * 1.5f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(2, engine::LoopType::Yoyo).SetTarget(banner);
            auto* rect = engine::RectTransform::Of(banner->gameObject());
            const engine::Vec2 to = rect->anchoredPosition() + engine::Vec2{0.0f, 100.0f};
            engine::Tween::To(
                banner, [rect] { return rect->anchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); },
                to, 1.0f)
                .SetDelay(1.0f)
                .SetEase(engine::Ease::InOutSine)
                .SetTarget(banner);
        }
        return;
    }
    // Index 3 means all three unit sets have had their turn, so the markers and the bar's image
    // go; the icons were cleared above.
    if (miniWaveIndex > 2) {
        for (auto& m : objectsSpawn) ShowImage(m, false);
        ShowImage(imageParent, false);
        return;
    }
    const std::vector<UnitType>& set = miniWaveIndex == 0 ? unitTypeA : miniWaveIndex == 1 ? unitTypeB : unitTypeC;
    if (barType == BarType::Army)
        for (size_t i = 0; i < objectsSpawn.size(); ++i) {
            engine::Image* marker = objectsSpawn[i].get();
            if (!marker) continue;
            const int at = static_cast<int>(i);
            // At index 1 marker 0 is hidden, marker 1 gets the current sprite and marker 2 the
            // coming one.
            marker->gameObject()->SetActive(at >= miniWaveIndex);
            marker->sprite = spriteSpawn[at == miniWaveIndex ? 0 : 1];
        }
    // Units past the third get no icon, and the capped count also sets the spacing in IconX.
    const int count = static_cast<int>(std::min<size_t>(set.size(), 3));
    for (int i = 0; i < count; ++i) place(IconPath(barFaction, set[static_cast<size_t>(i)]), IconX(i, count));
    if (changeMiniWave) SlideHolder(HolderX(miniWaveIndex));
}

void UIWaveController::Update() {
    const WaveController* w = waveController.get();
    // Besides ending the steps, the index test keeps both three-entry threshold lookups below in
    // range.
    if (!w || miniWaveIndex > 2) return;
    const int s = Screen();
    if (barType == BarType::Army && s == 1) {
        if (w->waveTimeActual < w->timeMiniWaves[static_cast<size_t>(miniWaveIndex)]) ShowMiniWave(true);
    } else if (barType == BarType::Invasion && (s == 3 || s == 5)) {
        // At most one step is made per frame. With thresholds 61, 35 and 10 and a time of 34, one
        // frame goes from index 0 to 1, the next to 2, and the bar then waits for a time under 10.
        if (w->waveTimeActual < timeDravikanInvasion[static_cast<size_t>(miniWaveIndex)]) ShowMiniWave(true);
    }
}
