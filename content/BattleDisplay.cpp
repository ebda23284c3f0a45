/*
 * Builds the battle scene's interface in code and registers it as templates: the display, the
 * victory and defeat banners, the wave icons and a simple tavern. BuildDisplay finds the
 * UIController first, lets the builders create the widgets and hand it the references, and last
 * connects the buttons. That last step goes by object name, so a button's name is a contract with
 * the table in MakeWiring. The builders also run without a controller; the widgets then exist, but
 * their buttons stay unconnected.
 */
#include "content/BattleDisplay.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/MessageLose.h"
#include "battle/MessageWin.h"
#include "battle/TavernBartenderController.h"
#include "battle/UIController.h"
#include "content/UiKit.h"
#include "battle/UIWaveController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "framework/TarvelInjector.h"
#include "framework/TranslationTextUI.h"
#include "state/PlayerSaveController.h"

namespace content {
namespace {

using namespace kit;

// The display sits under the windows (90) and the banners (60).
constexpr int kDisplayOrder = 10;
// Sits above the display's highest canvas, canvasStats at 10 + 2 = 12.
constexpr int kBannerOrder = 60;
const Color kPanel{0.12f, 0.12f, 0.16f, 0.75f};
const Color kLabel{0.1f, 0.1f, 0.1f, 1.0f};
// Partly clear, so the button behind a meter still shows through the filled share.
const Color kMeter{0.2f, 0.55f, 0.95f, 0.6f};
const Color kLight = Color::white();

// A meter drawn over its parent: the filled share shows how far it has come.
engine::Image* Fill(const std::string& name, Transform* parent, Color color = kMeter) {
    // Created with no size, as Stretch fits it to the parent.
    RectTransform* r = RectTransform::Create(name, parent, {0, 0});
    r->Stretch();
    auto* image = r->gameObject()->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    image->fillOrigin = 0;
    // Starts empty until its owner raises it; the gate's life is the one set to 1 by its builder.
    image->fillAmount = 0.0f;
    image->color = color;
    // The meter covers its whole parent, so as a click target it would catch the presses meant for
    // the button below.
    image->raycastTarget = false;
    return image;
}

// A button named after the handler its click calls, with a caption. Its colour
// is its state (white ready, red waiting), so the disabled tint leaves it alone.
engine::Button* MakeButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                           const std::string& captionKey, int fontSize = 26) {
    // The handler is not chosen here: Wiring::Bind finds it later by the object's name. A name
    // that is missing from MakeWiring gives a button that looks right and does nothing.
    engine::Button* button =
        Press(Box(name, parent, size, position, anchor), captionKey, {}, false, {"Button", Color::white(), fontSize, kLabel});
    button->colors.disabledColor = Color::white();
    return button;
}

// --- the display -----------------------------------------------------------------------------

struct Wiring {
    engine::Ref<UIController> ui;
    // Keyed by the button's object name, with an underscore and the index for the numbered ones.
    std::map<std::string, std::function<void(UIController*)>> handlers;

    // Takes the handler stored under this button's name and adds it to the click. A button without
    // an entry is left as it is, and with no controller nothing is connected.
    void Bind(engine::Button* button) {
        if (!ui || !button) return;
        const std::string& name = button->gameObject()->name;
        auto it = handlers.find(name);
        if (it == handlers.end()) return;
        // Copied out of the map, because the click outlives this Wiring, which is a local in
        // BuildDisplay.
        auto fn = it->second;
        // The reference is checked again on each click, so a controller that has gone meanwhile is
        // not called.
        button->onClick.Add([ref = ui, fn] {
            if (UIController* u = ref.get()) fn(u);
        });
    }
};

// Fills the name table. Several buttons may share a name, as the pause, map and gem store ones do,
// and they then call the same method.
Wiring MakeWiring(UIController* ui) {
    using U = UIController;
    Wiring w;
    w.ui = ui;
    auto& h = w.handlers;
    // m is captured by value, since the stored function runs after this call has returned.
    auto plain = [&](const std::string& name, void (U::*m)()) { h[name] = [m](U* u) { (u->*m)(); }; };
    auto indexed = [&](const std::string& name, void (U::*m)(int), int count) {
        // The index goes into both the name and the call: "ButtonPressPower_2" runs
        // ButtonPressPower(2).
        for (int i = 0; i < count; ++i) h[name + "_" + std::to_string(i)] = [m, i](U* u) { (u->*m)(i); };
    };
    plain("ButtonPressNextWave", &U::ButtonPressNextWave);
    plain("ButtonPressStartInvasion", &U::ButtonPressStartInvasion);
    plain("ButtonPressStartDefend", &U::ButtonPressStartDefend);
    plain("ButtonPressMap", &U::ButtonPressMap);
    plain("ButtonPressSpeed", &U::ButtonPressSpeed);
    plain("ButtonPressPause", &U::ButtonPressPause);
    plain("ButtonPressShootTower", &U::ButtonPressShootTower);
    plain("ButtonPressSpawnDefenceMeelee", &U::ButtonPressSpawnDefenceMeelee);
    plain("ButtonPressSpawnDefenceSpear", &U::ButtonPressSpawnDefenceSpear);
    plain("ButtonPressSpawnDefenceArrow", &U::ButtonPressSpawnDefenceArrow);
    plain("ButtonPressSpawnDefenceCavalry", &U::ButtonPressSpawnDefenceCavalry);
    plain("ButtonPressUpgradeBank", &U::ButtonPressUpgradeBank);
    plain("ButtonPressUpgradeGeneral", &U::ButtonPressUpgradeGeneral);
    plain("ButtonPressUpgradeUnits", &U::ButtonPressUpgradeUnits);
    plain("ButtonPressInventory", &U::ButtonPressInventory);
    plain("OpenStore", &U::OpenStore);
    // These counts have to reach the highest index built below; a button numbered beyond them
    // would find no handler.
    indexed("ButtonPressShootCatapult", &U::ButtonPressShootCatapult, 2);
    indexed("ButtonPressPower", &U::ButtonPressPower, 3);
    indexed("ButtonPressUpgrade", &U::ButtonPressUpgrade, 4);
    indexed("ButtonPressUpgradeBallistaAmmo", &U::ButtonPressUpgradeBallistaAmmo, 6);
    indexed("ButtonPressUpgradeCatapultAmmo", &U::ButtonPressUpgradeCatapultAmmo, 2);
    indexed("ButtonPressUpgradeHeroe", &U::ButtonPressUpgradeHeroe, 2);
    // Five entries, although the home screen makes just ButtonPressStore_0: Bind starts from the
    // buttons, so an entry that no button is named after is simply not used.
    indexed("ButtonPressStore", &U::ButtonPressStore, 5);
    return w;
}

// The wave bar's markers and banners say which group or legion is on the field: "Group 2 of 3", "Legion 1 of 2".
class WaveGroupCaption : public engine::Component {
public:
    engine::Ref<UIWaveController> bar;
    engine::Ref<engine::Text> text;
    // BuildTopBar gives the same images to the wave controller, so the caption follows whatever
    // shows or hides them there.
    std::vector<engine::Ref<engine::Image>> markers, banners;
    // Builds the caption anew from the bar's state. It starts empty, so the text clears as soon as
    // neither case below applies.
    void LateUpdate() override {
        engine::Text* t = text.get();
        const UIWaveController* b = bar.get();
        if (!t) return;
        // Looks at the images' own active flag, which is off for markers and banners when they are
        // built.
        auto anyShown = [](const std::vector<engine::Ref<engine::Image>>& images) {
            for (const auto& i : images)
                if (i && i->gameObject()->activeSelf()) return true;
            return false;
        };
        std::string caption;
        // miniWaveIndex counts from 0 here, so 0 to 2 read as groups 1 to 3; beyond 2 there is no
        // caption rather than a "Group 4 of 3".
        if (b && b->barType == BarType::Army && b->miniWaveIndex <= 2 && anyShown(markers)) {
            caption = engine::Numbers::Format(engine::Localization::Get("HUD/wave_group"),
                                              {std::to_string(b->miniWaveIndex + 1), "3"});
        } else if (b && b->barType == BarType::Invasion && anyShown(banners)) {
            // The first legion is taken for granted; the flags add the second and the third.
            const int legions = 1 + (b->isSecondLegionPresent ? 1 : 0) + (b->isThirdLegionPresent ? 1 : 0);
            // Here the index is shown without adding 1. The clamp keeps it in range: with two
            // legions an index of 0 reads as 1 and an index of 3 as 2.
            const int current = std::clamp(b->miniWaveIndex, 1, legions);
            caption = engine::Numbers::Format(engine::Localization::Get("HUD/wave_legion"),
                                              {std::to_string(current), std::to_string(legions)});
        }
        t->text = caption;
    }
};

// Builds the widgets first and passes them on at the end, to ui and bar separately, so either may
// be null. Children made later are drawn over earlier ones, which is why a bar's text is created
// after its meter.
void BuildTopBar(GameObject* stats, UIController* ui, UIWaveController* bar) {
    Transform* s = stats->transform();
    // Anchors are fractions of the parent with y = 1 at the top, so {20, -15} from topLeft lies 20
    // to the right and 15 down.
    const Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1};

    engine::Image* life = Img(Box("transformLife", s, {380, 54}, {20, -15}, topLeft), "", kPanel);
    Txt(Box("GateTitle", life->transform(), {90, 50}, {10, 0}, {0, 0.5f}), 24, "HUD/gate", kLight);
    engine::Image* lifeBack = Img(Box("gateLifeBackground", life->transform(), {265, 36}, {105, 0}, {0, 0.5f}), "",
                                  {0.3f, 0.05f, 0.05f, 1});
    engine::Image* lifeFill = Fill("gateLifeImage", lifeBack->transform(), {0.2f, 0.75f, 0.25f, 1});
    // Full until the controller sets it, so the gate does not look destroyed at the start.
    lifeFill->fillAmount = 1.0f;
    engine::Text* lifeText = Txt(Box("gateLifeText", lifeBack->transform(), {265, 36}, {0, 0}), 22, "", kLight);

    engine::Image* exp = Img(Box("transformExp", s, {380, 44}, {20, -78}, topLeft), "", kPanel);
    // "Level 2" at the left, the experience over the bar ("87 / 120 XP"); both set by the controller.
    engine::Text* levelTitle = Txt(Box("LevelTitle", exp->transform(), {112, 40}, {8, 0}, {0, 0.5f}), 22, "", kLight);
    engine::Image* expBack = Img(Box("playerLevelBackground", exp->transform(), {248, 28}, {124, 0}, {0, 0.5f}), "",
                                 {0.1f, 0.1f, 0.25f, 1});
    engine::Image* expFill = Fill("playerLevelImage", expBack->transform(), {0.55f, 0.35f, 0.95f, 1});
    engine::Text* levelText = Txt(Box("playerLevelText", expBack->transform(), {248, 28}, {0, 0}), 20, "", kLight);

    engine::Image* money = Img(Box("transformMoney", s, {230, 54}, {420, -15}, topLeft), "", kPanel);
    Txt(Box("GoldTitle", money->transform(), {80, 50}, {10, 0}, {0, 0.5f}), 24, "HUD/gold", {1.0f, 0.85f, 0.2f, 1});
    engine::Text* moneyDefence = Txt(Box("playerMoneyTextDefence", money->transform(), {130, 50}, {-10, 0}, {1, 0.5f}), 28, "",
                                     kLight);
    // Same place and size as transformMoney: one is for defence and one for attack, and they
    // overlap if both are active.
    engine::Image* moneyAttack = Img(Box("transformMoney_Attack", s, {230, 54}, {420, -15}, topLeft), "", kPanel);
    Txt(Box("GoldTitle", moneyAttack->transform(), {80, 50}, {10, 0}, {0, 0.5f}), 24, "HUD/gold", {1.0f, 0.85f, 0.2f, 1});
    engine::Text* moneyAttackText = Txt(Box("playerMoneyTextAttack", moneyAttack->transform(), {130, 50}, {-10, 0}, {1, 0.5f}),
                                        28, "", kLight);

    engine::Image* gems = Img(Box("transformGemDefence", s, {230, 54}, {665, -15}, topLeft), "", kPanel);
    Txt(Box("GemsTitle", gems->transform(), {80, 50}, {10, 0}, {0, 0.5f}), 24, "HUD/gems", {0.4f, 0.9f, 1.0f, 1});
    engine::Text* gemsDefence = Txt(Box("playerGemsDefence", gems->transform(), {100, 50}, {20, 0}), 28, "", kLight);
    GameObject* moreDefence = Box("transformMoreCrystalsDefence", gems->transform(), {50, 46}, {-5, 0}, {1, 0.5f})->gameObject();
    // Has the same name as the button on the attack panel, so both open the store through one
    // table entry.
    MakeButton("OpenStore", moreDefence->transform(), {0.5f, 0.5f}, {0, 0}, {50, 46}, "HUD/more_gems", 30);
    engine::Image* gemsAttackPanel = Img(Box("transformGemAttack", s, {230, 54}, {665, -15}, topLeft), "", kPanel);
    Txt(Box("GemsTitle", gemsAttackPanel->transform(), {80, 50}, {10, 0}, {0, 0.5f}), 24, "HUD/gems", {0.4f, 0.9f, 1.0f, 1});
    engine::Text* gemsAttack = Txt(Box("playerGemsAttack", gemsAttackPanel->transform(), {100, 50}, {20, 0}), 28, "", kLight);
    GameObject* moreAttack = Box("transformMoreCrystalsAttack", gemsAttackPanel->transform(), {50, 46}, {-5, 0},
                                 {1, 0.5f})->gameObject();
    MakeButton("OpenStore", moreAttack->transform(), {0.5f, 0.5f}, {0, 0}, {50, 46}, "HUD/more_gems", 30);

    // The wave bar: title, progress, the icon holder with its background, markers and banners.
    engine::Image* wave = Img(Box("WaveBar", s, {560, 110}, {230, -15}, top), "", kPanel);
    engine::Text* title = Txt(Box("textBar", wave->transform(), {360, 34}, {0, -4}, {0.5f, 1}), 26, "", kLight);
    // The share of the wave's time still to run, beside the title: the bar under the panel has no scale of its own.
    engine::Text* waveShare = Txt(Box("playerWaveText", wave->transform(), {150, 34}, {-10, -4}, {1, 1}), 20, "", kLight);
    waveShare->alignment = engine::TextAnchor::MiddleRight;
    engine::Image* progressBack = Img(Box("playerWaveBackground", wave->transform(), {540, 10}, {0, 6}, {0.5f, 0}), "",
                                      {0.2f, 0.2f, 0.2f, 1});
    engine::Image* progress = Fill("playerWaveImage", progressBack->transform(), {0.95f, 0.75f, 0.2f, 1});
    RectTransform* holder = Box("transformParent", wave->transform(), {240, 56}, {0, -8});
    auto* holderBack = holder->gameObject()->AddComponent<engine::Image>();
    holderBack->color = {0.25f, 0.2f, 0.15f, 0.9f};
    holderBack->raycastTarget = false;
    std::vector<engine::Ref<engine::Image>> markers, banners;
    // The mini-wave markers stand on the bar of the wave's time left where their group arrives (48, 28 and
    // 8 s of 53 s left), clear of the icons in the holder: the bar's end reaches each as its group comes.
    constexpr float kGroupArrival[3] = {48.0f / 53.0f, 28.0f / 53.0f, 8.0f / 53.0f};
    for (int i = 0; i < 3; ++i) {
        // The bar is 540 wide and centred, so a time share f lies at -270 + 540 * f: about 219, 15
        // and -188 for the three groups. Change these numbers together with the width of
        // playerWaveBackground.
        engine::Image* m = Img(Box("objectsSpawn_" + std::to_string(i), wave->transform(), {20, 20},
                                   {-270.0f + 540.0f * kGroupArrival[i], 1}, {0.5f, 0}), "", {1, 1, 1, 1});
        m->sprite = "MiniWaveComing";
        // Hidden at first; WaveGroupCaption names a group only while some marker is active.
        m->gameObject()->SetActive(false);
        markers.push_back(m);
        // Banners stand 120 apart around the middle, at x = -120, 0 and 120.
        engine::Image* b = Img(Box("objectsBanner_" + std::to_string(i), wave->transform(), {70, 50},
                                   {-120.0f + 120.0f * static_cast<float>(i), -8}), "", {0.75f, 0.15f, 0.15f, 1});
        b->sprite = "BannerItalian";
        b->gameObject()->SetActive(false);
        banners.push_back(b);
    }

    // The outer box is clear; what shows is playerWarcryBar inside it. The controller gets both,
    // so the visible bar can be switched apart from its holder.
    engine::Image* warcry = Img(Box("transformWarcry", s, {380, 44}, {20, -132}, topLeft), "", {0, 0, 0, 0});
    GameObject* warcryBar = Img(Box("playerWarcryBar", warcry->transform(), {380, 44}, {0, 0}), "",
                                {0.3f, 0.1f, 0.05f, 0.9f})->gameObject();
    engine::Image* warcryFill = Fill("playerWarcryImage", warcryBar->transform(), {1.0f, 0.45f, 0.1f, 1});
    engine::Text* warcryText = Txt(Box("textWarcryBar", warcryBar->transform(), {380, 44}, {0, 0}), 22, "", kLight);

    // Options: pause everywhere, the speed toggle in battle.
    GameObject* optionsUpgrade = Box("transformOptionsUpgrade", s, {150, 70}, {-20, -15}, topRight)->gameObject();
    // The three option boxes share the top right corner, so each carries a pause button of its
    // own, under the same name.
    MakeButton("ButtonPressPause", optionsUpgrade->transform(), {0.5f, 0.5f}, {0, 0}, {150, 70}, "HUD/pause");
    GameObject* optionsBattle = Box("transformOptionsBattle", s, {330, 70}, {-20, -15}, topRight)->gameObject();
    MakeButton("ButtonPressPause", optionsBattle->transform(), {1, 0.5f}, {0, 0}, {150, 70}, "HUD/pause");
    engine::Button* speed = MakeButton("ButtonPressSpeed", optionsBattle->transform(), {0, 0.5f}, {0, 0}, {160, 70}, "HUD/speed");
    // The speed art draws its arrows at the right: the word keeps to the left of them.
    if (Transform* caption = speed->transform()->Find("ButtonPressSpeedText")) {
        // The caption object carries the button's name plus "Text"; if it is not found, the
        // caption keeps its full width.
        RectTransform* box = RectTransform::Of(caption->gameObject());
        box->sizeDelta = {124, 70};
        box->SetAnchoredPosition({-16, 0});
    }
    GameObject* optionsInvasion = Box("transformOptionsInvasionDefense", s, {150, 70}, {-20, -15}, topRight)->gameObject();
    MakeButton("ButtonPressPause", optionsInvasion->transform(), {0.5f, 0.5f}, {0, 0}, {150, 70}, "HUD/pause");

    // Just references are handed over; without a controller the panels still stand with their
    // starting texts.
    if (ui) {
        ui->transformLife = life->gameObject();
        ui->gateLifeImage = lifeFill;
        ui->gateLifeText = lifeText;
        ui->transformExp = exp->gameObject();
        ui->playerLevelImage = expFill;
        ui->playerLevelText = levelText;
        ui->playerLevelTitle = levelTitle;
        ui->transformMoney = money->gameObject();
        ui->playerMoneyTextDefence = moneyDefence;
        ui->transformMoney_Attack = moneyAttack->gameObject();
        ui->playerMoneyTextAttack = moneyAttackText;
        ui->transformGemDefence = gems->gameObject();
        ui->playerGemsDefence = gemsDefence;
        ui->playerGemsAttack = gemsAttack;
        ui->transformMoreCrystalsDefence = moreDefence;
        ui->transformMoreCrystalsAttack = moreAttack;
        ui->playerWaveImage = progress;
        ui->playerWaveText = waveShare;
        ui->transformWarcry = warcry->gameObject();
        ui->playerWarcryBar = warcryBar;
        ui->playerWarcryImage = warcryFill;
        ui->textWarcryBar = warcryText;
        ui->transformOptionsUpgrade = optionsUpgrade;
        ui->transformOptionsBattle = optionsBattle;
        ui->transformOptionsInvasionDefense = optionsInvasion;
        // The controller gets the button's picture here, not the engine::Button.
        ui->buttonSpeed = speed->GetComponent<engine::Image>();
    }
    engine::Text* group = Txt(Box("WaveGroup", wave->transform(), {150, 34}, {10, -4}, {0, 1}), 20, "", kLight);
    group->alignment = engine::TextAnchor::MiddleLeft;
    // Without a wave controller the component is left out and the group text stays empty.
    if (bar) {
        auto* caption = wave->gameObject()->AddComponent<WaveGroupCaption>();
        caption->bar = bar;
        caption->text = group;
        caption->markers = markers;
        caption->banners = banners;
    }
    if (bar) {
        bar->textBar = title;
        bar->transformParent = holder->gameObject();
        bar->imageParent = holderBack;
        bar->objectsSpawn = markers;
        bar->objectsBanner = banners;
    }
}

// A battle button with its meter under the caption.
engine::Button* MeterButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                            const std::string& key, engine::Image** fill) {
    // The button is the return value; its meter goes back through fill, which must not be null.
    engine::Button* b = MakeButton(name, parent, anchor, position, size, key);
    *fill = Fill(name + "Meter", b->transform());
    // Fill was added after the caption and so covers it; moving the caption to the end draws it on
    // top. This counts on the caption being a direct child called name + "Text", so a change to
    // that naming has to be made here too.
    b->transform()->Find(name + "Text")->SetAsLastSibling();
    return b;
}

// Creates the canvases for running fights and for their preparations. Defence and attack each get
// a row of powers of their own, and the arrays filled on the way are copied to the controller at
// the end, after the null check.
void BuildBattleCanvases(Transform* root, UIController* ui) {
    const Vec2 bottomLeft{0, 0}, bottomRight{1, 0}, bottom{0.5f, 0};
    const Vec2 button{200, 110};

    // Running home wave and colony defence: the deploy buttons over their meter in the
    // middle, the defences at the left (the wall's side), the general's powers at the right.
    GameObject* defence = Canvas("canvasDefence", root, kDisplayOrder);
    Transform* d = defence->transform();
    GameObject* spawn = Box("transformSpawnSoldiers", d, {860, 44}, {0, 150}, bottom)->gameObject();
    engine::Image* spawnBack = Img(Box("imageSpawnBackground", spawn->transform(), {860, 44}, {0, 0}), "", kPanel);
    engine::Image* spawnFill = Fill("playerSpawnImage", spawnBack->transform(), {0.3f, 0.85f, 0.35f, 0.9f});
    // How many cohorts are ready, as a numeral on a dark tab just after its word.
    Img(Box("playerSpawnTab", spawnBack->transform(), {72, 36}, {240, 0}, {0, 0.5f}), "", Color{0.11f, 0.07f, 0.04f, 0.92f});
    engine::Text* spawnText = Txt(Box("playerSpawnText", spawnBack->transform(), {64, 34}, {244, 0}, {0, 0.5f}), 26, "",
                                  Color{0.98f, 0.84f, 0.42f, 1.0f});
    // The order is the index in buttonDefenceUnits: swords, spears, archers, cavalry. The first
    // column has to match the names in MakeWiring; the second is the key of the label.
    static const char* kSpawn[4][2] = {{"ButtonPressSpawnDefenceMeelee", "HUD/swords"},
                                       {"ButtonPressSpawnDefenceSpear", "HUD/spears"},
                                       {"ButtonPressSpawnDefenceArrow", "HUD/archers"},
                                       {"ButtonPressSpawnDefenceCavalry", "HUD/cavalry"}};
    std::array<engine::Button*, 4> units{};
    Txt(Box("playerSpawnWord", spawnBack->transform(), {220, 40}, {12, 0}, {0, 0.5f}), 22, "HUD/deploy", kLight)->alignment =
        engine::TextAnchor::MiddleLeft;
    // The unit's card is its picture: its name stands on a strip under it, not across it.
    for (int i = 0; i < 4; ++i) {
        // x = -330, -110, 110 and 330: cards 200 wide with gaps of 20, together 860, the width of
        // the deploy meter. The caption is empty because the name goes on the strip.
        engine::Button* b = MakeButton(kSpawn[i][0], d, bottom, {-330.0f + 220.0f * static_cast<float>(i), 25}, button, "");
        engine::Image* strip = Img(Box(std::string(kSpawn[i][0]) + "Name", b->transform(), {button.x, 24}, {0, -25}, {0.5f, 0}),
                                   "", {0.1f, 0.08f, 0.06f, 0.85f});
        // Leaves presses on the strip to the card.
        strip->raycastTarget = false;
        // Stretch ties the label to the strip, whatever size it was created with.
        RectTransform::Of(Txt(Box(std::string(kSpawn[i][0]) + "Text", strip->transform(), {button.x, 24}, {0, 0}), 18,
                              kSpawn[i][1], kLight)
                          ->gameObject())
            ->Stretch();
        units[static_cast<size_t>(i)] = b;
    }
    // Set by MeterButton through the pointer.
    engine::Image* towerFill = nullptr;
    engine::Button* tower = MeterButton("ButtonPressShootTower", d, bottomLeft, {25, 25}, button, "HUD/ballista", &towerFill);
    std::array<engine::Image*, 2> catFill{};
    std::array<engine::Button*, 2> cats{};
    // The catapults stand over the ballista button, at y = 150 and 275; a step of 125 leaves 15
    // between buttons 110 high.
    for (int i = 0; i < 2; ++i)
        cats[static_cast<size_t>(i)] = MeterButton("ButtonPressShootCatapult_" + std::to_string(i), d, bottomLeft,
                                                   {25, 150.0f + 125.0f * static_cast<float>(i)}, button, "HUD/catapult",
                                                   &catFill[static_cast<size_t>(i)]);
    // The order is the index given to ButtonPressPower: 0 war cry, 1 boulder rain, 2 arrow rain.
    // Both rows of powers use it.
    static const char* kPowers[3] = {"HUD/war_cry", "HUD/boulder_rain", "HUD/arrow_rain"};
    std::array<engine::Image*, 3> powerFill{}, attackFill{};
    std::array<engine::Button*, 3> powers{}, attackPowers{};
    for (int i = 0; i < 3; ++i)
        powers[static_cast<size_t>(i)] = MeterButton("ButtonPressPower_" + std::to_string(i), d, bottomRight,
                                                     {-25, 25.0f + 125.0f * static_cast<float>(i)}, button, kPowers[i],
                                                     &powerFill[static_cast<size_t>(i)]);

    // Running invasion: only the powers.
    GameObject* attack = Canvas("canvasAttack", root, kDisplayOrder);
    // Same object names as in the defence row, which works because Bind looks up each button's own
    // name instead of searching the tree for it.
    for (int i = 0; i < 3; ++i)
        attackPowers[static_cast<size_t>(i)] = MeterButton("ButtonPressPower_" + std::to_string(i), attack->transform(),
                                                           bottomRight, {-25, 25.0f + 125.0f * static_cast<float>(i)}, button,
                                                           kPowers[i], &attackFill[static_cast<size_t>(i)]);

    // Preparations of an invasion and of a colony defence.
    GameObject* invasion = Canvas("canvasInvasion", root, kDisplayOrder);
    engine::Button* startInvasion = MakeButton("ButtonPressStartInvasion", invasion->transform(), bottomRight, {-30, 30},
                                               {320, 110}, "HUD/start_invasion", 32);
    MakeButton("ButtonPressMap", invasion->transform(), bottomLeft, {30, 30}, {180, 90}, "HUD/map");
    GameObject* colony = Canvas("canvasDefendColony", root, kDisplayOrder);
    engine::Button* startDefence = MakeButton("ButtonPressStartDefend", colony->transform(), bottomRight, {-30, 30},
                                              {320, 110}, "HUD/start_defence", 32);
    MakeButton("ButtonPressMap", colony->transform(), bottomLeft, {30, 30}, {180, 90}, "HUD/map");
    // Empty here: the controller receives just the canvas.
    GameObject* promotion = Canvas("canvasPromotionUIController", root, kDisplayOrder);

    // From here on it is just handing over; the canvases above stay in the tree either way.
    if (!ui) return;
    ui->canvasDefence = defence;
    ui->canvasAttack = attack;
    ui->canvasInvasion = invasion;
    ui->canvasDefendColony = colony;
    ui->canvasPromotionUIController = promotion;
    ui->transformSpawnSoldiers = spawn;
    ui->imageSpawnBackground = spawnBack;
    ui->playerSpawnImage = spawnFill;
    ui->playerSpawnText = spawnText;
    for (size_t i = 0; i < 4; ++i) ui->buttonDefenceUnits[i] = units[i];
    ui->buttonDefenceTower = tower;
    ui->buttonTowerImage = towerFill;
    for (size_t i = 0; i < 2; ++i) {
        ui->buttonDefenceCatapult[i] = cats[i];
        ui->buttonCatapultImage[i] = catFill[i];
    }
    for (size_t i = 0; i < 3; ++i) {
        ui->buttonDefencePowers[i] = powers[i];
        ui->buttonDefencePowersImage[i] = powerFill[i];
        ui->buttonAttackPowers[i] = attackPowers[i];
        ui->buttonAttackPowersImage[i] = attackFill[i];
    }
    // Whole objects instead of buttons, which is what showing and hiding needs.
    ui->transformButtonStartInvasion = startInvasion->gameObject();
    ui->transformButtonStartDefence = startDefence->gameObject();
    // One deploy card per unit of a line: the button shows the unit the line deploys now.
    const auto cards = [](const std::string& kind, size_t n) {
        // Names are counted from 0, so three melee units give CardMelee_0 to CardMelee_2.
        std::vector<std::string> out;
        for (size_t i = 0; i < n; ++i) out.push_back("Card" + kind + "_" + std::to_string(i));
        return out;
    };
    // The sizes come from the tech tables, so a unit added to a line gets a card name by itself,
    // at the unit's own index.
    ui->spriteCardsMelee = cards("Melee", PlayerSaveController::UnitsTechMelee.size());
    ui->spriteCardsSpear = cards("Spear", PlayerSaveController::UnitsTechSpear.size());
    ui->spriteCardsRanged = cards("Ranged", PlayerSaveController::UnitsTechRanged.size());
    ui->spriteCardsMounted = cards("Mounted", PlayerSaveController::UnitsTechMounted.size());
}

// The home screen between waves: the four purchases by the wall, the slot buttons of
// the defences beside them, the windows along the bottom and the next wave at the right.
void BuildUpgradeCanvases(Transform* root, UIController* ui) {
    // At the starting view the wall stands in the middle of the screen, the city to its left.
    const Vec2 left{0.5f, 0.5f}, bottomLeft{0, 0}, bottomRight{1, 0};
    GameObject* upgrade = Canvas("canvasUpgrade", root, kDisplayOrder);
    Transform* u = upgrade->transform();
    MakeButton("ButtonPressNextWave", u, bottomRight, {-30, 30}, {340, 120}, "HUD/next_wave", 34);
    MakeButton("ButtonPressMap", u, bottomLeft, {30, 30}, {180, 90}, "HUD/map");
    engine::Button* general = MakeButton("ButtonPressUpgradeGeneral", u, bottomLeft, {230, 30}, {200, 90}, "HUD/general");
    engine::Button* units = MakeButton("ButtonPressUpgradeUnits", u, bottomLeft, {450, 30}, {180, 90}, "HUD/units");
    // The ending _0 makes this ButtonPressStore(0).
    MakeButton("ButtonPressStore_0", u, bottomLeft, {650, 30}, {180, 90}, "HUD/store");
    MakeButton("ButtonPressInventory", u, bottomLeft, {850, 30}, {220, 90}, "HUD/inventory");
    auto mark = [](const std::string& name, Transform* parent) {
        engine::Image* m = Img(Box(name, parent, {40, 40}, {10, 10}, {1, 1}), "", {1.0f, 0.8f, 0.1f, 1});
        // The text is set directly, with an empty key, as "!" needs no translation.
        Txt(Box(name + "Text", m->transform(), {40, 40}, {0, 0}), 30, "", kLabel)->text = "!";
        m->gameObject()->SetActive(false);
        return m->gameObject();
    };
    GameObject* heroMark = mark("upgradeHeroExclamation", general->transform());
    GameObject* unitsMark = mark("upgradeUnitsExclamation", units->transform());

    // The order is the index given to ButtonPressUpgrade and the place in upgradeButtons,
    // upgradeTextLvl and upgradeTextPrice.
    static const char* kUpgrades[4] = {"HUD/wall", "HUD/wall_archers", "HUD/ballistae", "HUD/catapults"};
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Text>> levels, prices;
    // Boxes without size at the same anchor as the buttons, so a child sits where it would on the
    // canvas itself, while the ballista and catapult buttons can be switched on and off apart from
    // the other two.
    GameObject* towers = Box("subCanvasTowers", u, {0, 0}, {0, 0}, left)->gameObject();
    GameObject* catapults = Box("subCanvasCatapults", u, {0, 0}, {0, 0}, left)->gameObject();
    for (int i = 0; i < 4; ++i) {
        Transform* parent = i == 2 ? towers->transform() : i == 3 ? catapults->transform() : u;
        // y = 250, 120, -10 and -140: buttons 115 high with 15 between them.
        const float y = 250.0f - 130.0f * static_cast<float>(i);
        engine::Button* b = MakeButton("ButtonPressUpgrade_" + std::to_string(i), parent, left, {-330, y}, {260, 115}, "");
        Txt(Box("UpgradeTitle_" + std::to_string(i), b->transform(), {250, 36}, {0, -4}, {0.5f, 1}), 26, kUpgrades[i], kLabel);
        // The level under its word, the price beside its coin.
        Txt(Box("UpgradeLevelWord_" + std::to_string(i), b->transform(), {70, 24}, {8, 10}, {0, 0.5f}), 17, "HUD/level", kLabel);
        engine::Text* lvl = Txt(Box("upgradeTextLvl_" + std::to_string(i), b->transform(), {70, 32}, {8, -16}, {0, 0.5f}), 24, "",
                                kLabel);
        engine::Image* coin = Img(Box("UpgradePriceCoin_" + std::to_string(i), b->transform(), {30, 30}, {-150, 12}, {1, 0}),
                                  "", Color::white());
        coin->sprite = "IconGold";
        engine::Text* price = Txt(Box("upgradeTextPrice_" + std::to_string(i), b->transform(), {130, 40}, {-14, 6}, {1, 0}), 28,
                                  "", kLabel);
        price->alignment = engine::TextAnchor::MiddleLeft;
        // At the top level "MAX" stands alone, centred over where the coin and the amount were.
        auto* rule = price->gameObject()->AddComponent<CoinBesideAmount>();
        rule->amount = price;
        rule->coin = coin;
        // Has to equal the x given to the price box above, the place of an ordinary amount.
        rule->amountX = -14;
        // Coin and amount together reach from -180 to -14, so their middle is -97; the text, 130
        // wide and placed at -32, has its middle there too.
        rule->centreX = -32;
        // The three lists grow together and share the index i.
        buttons.push_back(b);
        levels.push_back(lvl);
        prices.push_back(price);
    }

    // Slot buttons: one per built tower, catapult and hero, each opening its window.
    GameObject* towerSlots = Canvas("canvasUpgradeTower", root, kDisplayOrder + 1);
    // One order above canvasUpgrade, so the slot buttons are drawn over it.
    GameObject* catapultSlots = Canvas("canvasUpgradeCatapult", root, kDisplayOrder + 1);
    GameObject* heroSlots = Canvas("canvasUpgradeHeroes", root, kDisplayOrder + 1);
    GameObject* bank = Canvas("canvasUpgradeBank", root, kDisplayOrder + 1);
    MakeButton("ButtonPressUpgradeBank", bank->transform(), left, {-700, -250}, {160, 80}, "HUD/bank");
    // Starts switched off; BuildDisplay still wires its button, because it asks for inactive ones
    // as well.
    bank->SetActive(false);
    std::array<engine::Button*, 6> towerButtons{};
    std::array<engine::Button*, 2> catButtons{}, heroButtons{};
    std::array<engine::Image*, 2> heroPortraits{};
    for (int i = 0; i < 6; ++i) {
        // Three to a row, by i % 3 and i / 3 in whole numbers: tower 4 is column 1, row 1, at x =
        // -700 and y = 170.
        GameObject* main = Box("buttonTransformMainUpgradeTower_" + std::to_string(i), towerSlots->transform(), {110, 70},
                               {-820.0f + 120.0f * static_cast<float>(i % 3), 250.0f - 80.0f * static_cast<float>(i / 3)}, left)
                               ->gameObject();
        // The button sits in a box of its own size, and the controller later gets both, the box as
        // the button's parent.
        towerButtons[static_cast<size_t>(i)] = MakeButton("ButtonPressUpgradeBallistaAmmo_" + std::to_string(i), main->transform(),
                                                          {0.5f, 0.5f}, {0, 0}, {110, 70}, "", 20);
    }
    for (int i = 0; i < 2; ++i) {
        // y = -140 is the row of the catapult upgrade button, the fourth one above.
        GameObject* main = Box("buttonTransformMainUpgradeCatapult_" + std::to_string(i), catapultSlots->transform(), {110, 70},
                               {-820.0f + 120.0f * static_cast<float>(i), -140}, left)
                               ->gameObject();
        catButtons[static_cast<size_t>(i)] = MakeButton("ButtonPressUpgradeCatapultAmmo_" + std::to_string(i), main->transform(),
                                                        {0.5f, 0.5f}, {0, 0}, {110, 70}, "", 20);
        // A hero's button is his portrait, with its word on a band at the foot.
        const Vec2 heroSize{96, 96};
        GameObject* hero = Box("buttonTransformMainUpgradeHeroe_" + std::to_string(i), heroSlots->transform(), heroSize,
                               {-820.0f + 120.0f * static_cast<float>(i), 60}, left)
                               ->gameObject();
        engine::Button* heroButton = MakeButton("ButtonPressUpgradeHeroe_" + std::to_string(i), hero->transform(),
                                                {0.5f, 0.5f}, {0, 0}, heroSize, "HUD/hero", 20);
        kit::MedallionButton(heroButton, "Button");
        // The picture is 14 smaller than the button each way, 82 by 82, which leaves a rim of 7.
        engine::Image* portrait = kit::Picture("HeroPortrait", heroButton->transform(), heroSize - Vec2{14, 14}, {0, 0}, "");
        // Presses on the portrait should reach the button.
        portrait->raycastTarget = false;
        // First among the children, so the word on its band is drawn over the face.
        portrait->transform()->SetAsFirstSibling();
        heroButtons[static_cast<size_t>(i)] = heroButton;
        heroPortraits[static_cast<size_t>(i)] = portrait;
    }

    if (!ui) return;
    ui->canvasUpgrade = upgrade;
    ui->canvasUpgradeTower = towerSlots;
    ui->canvasUpgradeCatapult = catapultSlots;
    ui->canvasUpgradeHeroes = heroSlots;
    ui->canvasUpgradeBank = bank;
    ui->upgradeHeroExclamation = heroMark;
    ui->upgradeUnitsExclamation = unitsMark;
    ui->upgradeButtons = buttons;
    ui->upgradeTextLvl = levels;
    ui->upgradeTextPrice = prices;
    ui->subCanvasTowers = towers;
    ui->subCanvasCatapults = catapults;
    for (size_t i = 0; i < 6; ++i) {
        ui->buttonUpgradeTower[i] = towerButtons[i];
        ui->buttonTransformUpgradeTower[i] = towerButtons[i]->gameObject();
        // The parent is the box made around this button above; another level of nesting would give
        // the controller the wrong object.
        ui->buttonTransformMainUpgradeTower[i] = towerButtons[i]->transform()->parent()->gameObject();
    }
    for (size_t i = 0; i < 2; ++i) {
        ui->buttonUpgradeCatapult[i] = catButtons[i];
        ui->buttonTransformUpgradeCatapult[i] = catButtons[i]->gameObject();
        ui->buttonTransformMainUpgradeCatapult[i] = catButtons[i]->transform()->parent()->gameObject();
        ui->buttonUpgradeHeroe[i] = heroButtons[i];
        ui->buttonUpgradeHeroePortrait[i] = heroPortraits[i];
        ui->buttonTransformUpgradeHeroe[i] = heroButtons[i]->gameObject();
        ui->buttonTransformMainUpgradeHeroe[i] = heroButtons[i]->transform()->parent()->gameObject();
    }
}

// Builds the whole display under parent and returns its root. The order matters: the controller is
// looked up first because the builders fill it, and the buttons are wired after the last builder,
// when they all exist.
GameObject* BuildDisplay(Transform* parent) {
    // The display being created fills itself from this template.
    UIController* ui = TarvelInjector::the().InjectInstance<UIController>();
    // A wave controller on the same object as the UIController comes first; the injector is asked
    // when there is none.
    UIWaveController* bar = ui ? ui->GetComponent<UIWaveController>() : nullptr;
    if (!bar) bar = TarvelInjector::the().InjectInstance<UIWaveController>();

    GameObject* root = GameObject::Create("CanvasBattleDisplay", parent);
    // At 12 the stats lie over the slot canvases at 11 and the others at 10.
    GameObject* stats = Canvas("canvasStats", root->transform(), kDisplayOrder + 2);
    BuildTopBar(stats, ui, bar);
    BuildUpgradeCanvases(root->transform(), ui);
    BuildBattleCanvases(root->transform(), ui);
    if (ui) ui->canvasStats = stats;

    Wiring wiring = MakeWiring(ui);
    // true takes in inactive buttons too. They have to be wired now, since nothing here connects
    // one when it is switched on later.
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) wiring.Bind(b);
    return root;
}

// --- banners, icons, tavern ----------------------------------------------------------------

engine::Image* Backdrop(Transform* parent) {
    // Starts clear and lets presses through, so it changes nothing until its colour is set.
    engine::Image* image = Shade(parent, {0, 0, 0, 0}, "imageBackgroundWindow");
    image->raycastTarget = false;
    return image;
}

// Child order is drawing order: the backdrop, the two swords, then the plaque with its text over
// their crossing.
GameObject* BuildWin(Transform* parent) {
    GameObject* root = Canvas("CanvasWin", parent, kBannerOrder);
    auto* win = root->AddComponent<MessageWin>();
    win->imageBackgroundWindow = Backdrop(root->transform());
    // The swords cross behind the plaque, tips out at its top corners, hilts at its bottom ones;
    // each is turned about its middle, blade and hilt with it. The art has its own colours: the
    // banner paints them white (shown) or clear.
    auto sword = [&](const std::string& name, Vec2 at, float roll) {
        RectTransform* r = Box(name, root->transform(), {56, 520}, at);
        r->transform()->SetLocalEulerAngles({0, 0, roll});
        // Blade 380 and hilt 140 fill the holder's height of 520 exactly, so they meet without a
        // gap.
        engine::Image* top = Img(Box(name + "Top", r->transform(), {44, 380}, {0, 0}, {0.5f, 1}), "", kPanel);
        top->sprite = "SwordBlade";
        engine::Image* bottom = Img(Box(name + "Bottom", r->transform(), {110, 140}, {0, 0}, {0.5f, 0}), "", kPanel);
        bottom->sprite = "SwordHilt";
        return std::tuple<RectTransform*, engine::Image*, engine::Image*>{r, top, bottom};
    };
    // Both swords share the plaque's centre at {0, 40} and lean by opposite angles, so they cross
    // behind its middle.
    auto [a, aTop, aBottom] = sword("transformSwordA", {0, 40}, -52.0f);
    auto [b, bTop, bBottom] = sword("transformSwordB", {0, 40}, 52.0f);
    win->imageBackground = Img(Box("imageBackground", root->transform(), {760, 220}, {0, 40}), "", kPanel);
    win->imageBackground->sprite = "BannerVictory";
    win->textWin = Txt(Box("textWin", win->imageBackground->transform(), {600, 180}, {0, 0}), 80, "HUD/victory", kLight);
    win->textWin->fontStyle = engine::FontStyle::Bold;
    win->transformSwordA = a;
    win->transformSwordB = b;
    win->imageSwordATop = aTop;
    win->imageSwordABottom = aBottom;
    win->imageSwordBTop = bTop;
    win->imageSwordBBottom = bBottom;
    return root;
}

// Builds the defeat banner. Skull and bow flank the plaque, whose half width is 380: the skull's
// inner edge is at -405 and the bow's at 430, so neither touches it.
GameObject* BuildLose(Transform* parent) {
    GameObject* root = Canvas("CanvasLose", parent, kBannerOrder);
    auto* lose = root->AddComponent<MessageLose>();
    // Art in its own colours: the banner paints it white (shown) or clear.
    lose->imageBackground = Img(Box("imageBackground", root->transform(), {760, 220}, {0, 40}), "", kPanel);
    lose->imageBackground->sprite = "BannerDefeat";
    lose->textDefeat = Txt(Box("textDefeat", lose->imageBackground->transform(), {600, 180}, {0, 0}), 80, "HUD/defeat", kLight);
    lose->textDefeat->fontStyle = engine::FontStyle::Bold;
    lose->imageSkull = Img(Box("imageSkull", root->transform(), {130, 130}, {-470, 40}), "", kPanel);
    lose->imageSkull->sprite = "DefeatSkull";
    lose->imageBow = Img(Box("imageBow", root->transform(), {80, 200}, {470, 40}), "", kPanel);
    lose->imageBow->sprite = "BrokenBow";
    return root;
}

// Registers one icon under kIconsPath plus suffix; the sprite's name ends in the same suffix, so
// path and art have to be renamed together.
void RegisterIcon(const std::string& suffix) {
    const std::string path = std::string(UIWaveController::kIconsPath) + suffix;
    // suffix is captured by value, because the template runs later, when the argument may be gone.
    engine::Resources::RegisterTemplate(path, [suffix](Transform* parent) {
        RectTransform* r = RectTransform::Create("WaveIcon_" + suffix, parent, {40, 40});
        auto* image = r->gameObject()->AddComponent<engine::Image>();
        // The art is the kind's weapon on the faction's shield, drawn as it is: no letters over it.
        image->sprite = "WaveIcon_" + suffix;
        image->raycastTarget = false;
        return r->gameObject();
    });
}

} // namespace

// Registers builders, not finished objects: a builder runs when its path is instantiated, so this
// has to be called before that.
void RegisterBattleDisplay() {
    engine::Resources::RegisterTemplate(UIController::kDisplayTemplatePath, BuildDisplay);
    engine::Resources::RegisterTemplate(UIController::kWinPath, BuildWin);
    engine::Resources::RegisterTemplate(UIController::kLosePath, BuildLose);
    static const char* kKinds[5] = {"Ranged", "Spear", "Melee", "Mounted", "Siege"};
    // The empty prefix gives the plain kinds, such as "Ranged"; five prefixes by five kinds make
    // 25 icons, and the elephant below is the 26th.
    for (const char* faction : {"", "Italian_", "Gaul_", "Iberian_", "Carthaginian_"})
        for (const char* kind : kKinds) RegisterIcon(std::string(faction) + kind);
    RegisterIcon("Carthaginian_Elephant");
    // Registered when no other template holds the path, so an existing tavern is not replaced.
    if (!engine::Resources::HasTemplate("Buildings/Tavern"))
        engine::Resources::RegisterTemplate("Buildings/Tavern", [](Transform* parent) {
            GameObject* root = GameObject::Create("Tavern", parent);
            auto* sr = root->AddComponent<engine::SpriteRenderer>();
            sr->sprite = "Tavern";
            sr->size = {3.0f, 2.5f};
            sr->color = {0.6f, 0.42f, 0.25f, 1};
            sr->sortingOrder = 1;
            // The bartender is a child object that carries just the component and no sprite here.
            GameObject::Create("Bartender", root->transform())->AddComponent<TavernBartenderController>();
            return root;
        });
}

} // namespace content
