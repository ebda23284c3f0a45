/*
 * Registers the framework's sounds, dialogs and service objects, so that other code can create
 * them by path. Clips are registered first, because the sound builders look them up by the same
 * paths when they run. The dialog builders make a canvas with a framed window, hand its texts to
 * the dialog component on the root and bind the buttons to that component's methods. Texts are
 * mostly left empty for whoever opens the dialog. The services are single objects, and only the
 * two that play sounds need their fields filled here.
 */
#include "content/FrameworkTemplates.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/GlobalSFX.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TranslationTextUI.h"
#include "framework/UIButtonScaleEffect.h"
#include "framework/UIGenericDialog.h"
#include "framework/UIInteractableDialog.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"

namespace content {
namespace {

using namespace kit;

// --- clips ---------------------------------------------------------------------

struct ClipInfo {
    // The path is the clip's identity: registering and loading both go by it, so the spelling here
    // must match the one used in the builders.
    const char* path;
    float length;
};

// This table only registers the clips. The sound controller's builder names each path again to put
// the clip in its field, so a new sound needs an entry here and a line there.
constexpr ClipInfo kInterfaceClips[] = {
    {"Sounds/UI/ClickDefault", 0.2f},    {"Sounds/UI/ClickBuy", 0.5f},
    {"Sounds/UI/ClickClose", 0.2f},      {"Sounds/UI/Win_1", 3.0f},
    {"Sounds/UI/Win_2", 3.2f},           {"Sounds/UI/Lose_1", 3.0f},
    {"Sounds/UI/Lose_2", 2.8f},          {"Sounds/UI/StartInvasion", 2.5f},
    {"Sounds/UI/LevelUp", 1.6f},         {"Sounds/UI/CharacterUnlock", 2.0f},
    {"Sounds/UI/WindowOpen", 0.4f},      {"Sounds/UI/CrystalsWon", 1.2f},
    {"Sounds/UI/Congratulations", 2.2f}, {"Sounds/UI/CollectEgg", 0.5f},
    {"Sounds/UI/OpenChest", 1.5f},       {"Sounds/UI/Crystals", 0.8f},
    {"Sounds/UI/ClaimOfferPack", 1.2f},  {"Sounds/UI/DailyStampFX", 0.8f},
    {"Sounds/UI/DailyGiftChestFX", 1.5f}, {"Sounds/UI/WeeklyChallengeChestFX", 1.5f},
};

// In the order of the music controller's track indices.
constexpr ClipInfo kMusicTracks[] = {
    {"Sounds/Music/Upgrade", 30.0f},   {"Sounds/Music/Map", 30.0f},  {"Sounds/Music/Invasion", 32.0f},
    {"Sounds/Music/Challenge", 28.8f}, {"Sounds/Music/Wave", 32.0f}, {"Sounds/Music/PreInvasion", 18.0f},
};

constexpr float kWinPoolVolume = 0.8f;
constexpr float kLosePoolVolume = 0.8f;

// Looks up a clip by path and does not register it, so it may be used only after the tables have
// been registered. The builders meet this because they run when a template is created, not when it
// is registered.
const engine::AudioClip* Clip(const char* path) { return engine::AudioClip::Load(path); }

// --- layout helpers --------------------------------------------------------------

const Color kDialogFrame{0.16f, 0.2f, 0.28f, 1};   // dark, so the white texts read

// A white text; where it sits is set by its caller.
engine::Text* MakeText(const std::string& name, Transform* parent, int fontSize, engine::TextAnchor alignment) {
    // The text starts with no size at all, so a caller has to stretch it or give it a band before
    // it has room to show anything.
    return Words(name, parent, {0, 0}, {0, 0}, fontSize, "", alignment, Color::white());
}

// A text band along the top or bottom edge of the frame, or the rest of it.
engine::Text* MakeBand(const std::string& name, Transform* frame, RectTransform::Edge edge, float inset, float height,
                       int fontSize) {
    engine::Text* text = MakeText(name, frame, fontSize, engine::TextAnchor::MiddleCenter);
    RectTransform* rect = text->gameObject()->GetComponent<RectTransform>();
    // This sets the vertical placement only. It has to come before the horizontal settings,
    // because the last step reads back the y it produced.
    rect->SetInsetAndSizeFromParentEdge(edge, inset, height);
    // Across the frame, 20 units in from each side.
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    // With anchors at both sides, this is added to the parent's width: in a 500 wide frame the
    // band is 500 - 40 = 460 wide.
    rect->sizeDelta.x = -40;
    // Centres the band across the frame and keeps the y that came from the inset.
    rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
    return text;
}

// A captioned button along the bottom of the frame; `x` is its centre's offset.
engine::Button* MakeButton(const std::string& name, Transform* frame, float x, engine::Text** caption,
                           const std::string& captionName) {
    // The button covers the strip from 15 to 65 units above the frame's bottom edge, and the
    // dialogs' body texts are sized to stay above it. No action is set here; the caller adds it to
    // the returned button.
    engine::Button* button = Tap(Box(name, frame, {150, 50}, {x, 15}, kBottom), {},
                                 {"ButtonDialog", Color{0.25f, 0.42f, 0.68f, 1}});
    auto* press = button->gameObject()->AddComponent<UIButtonScaleEffect>();
    // The effect scales the button it sits on, and the caption moves along as its child.
    press->targetObject = button->gameObject();
    press->scaleAddValue = 0.1f;
    engine::Text* text = MakeText(captionName, button->transform(), 22, engine::TextAnchor::MiddleCenter);
    text->rectTransform()->Stretch();
    // A caller that does not need the caption may pass null. Otherwise it gets the text, to hand
    // to the dialog or to have it translated.
    if (caption) *caption = text;
    return button;
}

// --- dialogs ---------------------------------------------------------------------

constexpr int kDialogSortingOrder = 100;

// One builder serves both generic dialogs. Without `closeable` there is no button, and nothing
// built here dismisses the window, so that is left to the dialog's own code.
GameObject* BuildGenericDialog(Transform* parent, const char* name, bool closeable) {
    GameObject* root = Canvas(name, parent, kDialogSortingOrder);
    auto* dialog = root->AddComponent<UIGenericDialog>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {350, 200}, {0, 0}, kDialogFrame, "DialogFrame");
    dialog->windowTransform = frame;
    engine::Text* body = MakeText("middleText", frame->transform(), 24, engine::TextAnchor::MiddleCenter);
    RectTransform* bodyRect = body->gameObject()->GetComponent<RectTransform>();
    bodyRect->Stretch();
    // On a stretched text this is taken off the frame's size. In the 350 by 200 frame the
    // closeable body is 310 by 110; raised by 30, it runs from 75 to 185 above the bottom, 10
    // clear of the button. Without a button it is 310 by 170 and centred, 15 from top and bottom.
    bodyRect->sizeDelta = {-40, closeable ? -90.0f : -30.0f};
    bodyRect->SetAnchoredPosition({0, closeable ? 30.0f : 0.0f});
    dialog->middleText = body;
    if (closeable) {
        engine::Text* caption = nullptr;
        engine::Button* close = MakeButton("ButtonClose", frame->transform(), 0, &caption, "ButtonCloseText");
        // The caption is created empty and gets its words from this translation label.
        caption->gameObject()->AddComponent<TranslationTextUI>()->textLabel = "COMMON/close";
        // The dialog is on the root above the button, so the bound pointer serves as long as the
        // button does.
        close->onClick.Add(engine::Bind(dialog, &UIGenericDialog::ButtonClose));
    }
    return root;
}

// Builds the dialog with two answers, with or without a subtitle. Title and subtitle are bands
// fixed to the top, the buttons are fixed to the bottom, and the body text takes the height that
// remains.
GameObject* BuildInteractableDialog(Transform* parent, const char* name, bool subtitled) {
    GameObject* root = Canvas(name, parent, kDialogSortingOrder);
    auto* dialog = root->AddComponent<UIInteractableDialog>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {500, 300}, {0, 0}, kDialogFrame, "DialogFrame");
    dialog->windowTransform = frame;
    dialog->titleText = MakeBand("titleText", frame->transform(), RectTransform::Edge::Top, 10, 50, 30);
    // Where the body begins, counted from the frame's top. The title covers 10 to 60.
    float bodyTop = 60;
    if (subtitled) {
        dialog->subtitleText = MakeBand("subtitleText", frame->transform(), RectTransform::Edge::Top, 60, 36, 22);
        // The subtitle covers 60 to 96, so the body starts 4 units below it. Without a subtitle
        // the dialog's subtitleText is not assigned here, and code that fills it has to allow for
        // that.
        bodyTop = 100;
    }
    engine::Text* body = MakeText("middleText", frame->transform(), 24, engine::TextAnchor::MiddleCenter);
    RectTransform* bodyRect = body->gameObject()->GetComponent<RectTransform>();
    bodyRect->Stretch();
    // Keeps `bodyTop` free above and 80 below, where the buttons reach up to 65. In the 300 high
    // frame the body is 300 - 140 = 160 high, or 120 with a subtitle.
    bodyRect->sizeDelta = {-40, -(bodyTop + 80)};
    // Moves the centre by half the difference of the two margins. Without a subtitle that is (80 -
    // 60) / 2 = 10 up, so the body runs from 80 to 240 above the bottom; with one it is 10 down,
    // and the body runs from 80 to 200.
    bodyRect->SetAnchoredPosition({0, (80 - bodyTop) * 0.5f});
    dialog->middleText = body;

    engine::Text* acceptCaption = nullptr;
    engine::Text* cancelCaption = nullptr;
    // The offsets are the button centres. At 150 wide, 90 and -90 leave a gap of 30 between them,
    // with accept on the right.
    engine::Button* accept = MakeButton("ButtonAccept", frame->transform(), 90, &acceptCaption, "acceptText");
    engine::Button* cancel = MakeButton("ButtonCancel", frame->transform(), -90, &cancelCaption, "cancelText");
    // The captions belong to the dialog, since their words change with the question asked.
    dialog->acceptText = acceptCaption;
    dialog->cancelText = cancelCaption;
    accept->onClick.Add(engine::Bind(dialog, &UIInteractableDialog::ButtonAccept));
    cancel->onClick.Add(engine::Bind(dialog, &UIInteractableDialog::ButtonCancel));
    return root;
}

// --- services ----------------------------------------------------------------------

template <class T>
GameObject* BuildService(Transform* parent, const char* name) {
    // For services whose component needs nothing assigned. One with fields to fill gets a builder
    // of its own, like the two below.
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<T>();
    return go;
}

GameObject* BuildSfxUIController(Transform* parent) {
    GameObject* go = GameObject::Create("SfxUIController", parent);
    auto* source = go->AddComponent<engine::AudioSource>();
    // The source sounds only when the controller plays something, not when the object is created.
    source->playOnAwake = false;
    auto* sfx = go->AddComponent<SfxUIController>();
    sfx->audioSource = source;
    sfx->sfxClickDefault = Clip("Sounds/UI/ClickDefault");
    sfx->sfxClickBuy = Clip("Sounds/UI/ClickBuy");
    sfx->sfxClickClose = Clip("Sounds/UI/ClickClose");
    // Winning and losing have two clips each, held as a pool with its own volume modifier, where
    // the other sounds are single clips.
    sfx->sfxWin.audios = {Clip("Sounds/UI/Win_1"), Clip("Sounds/UI/Win_2")};
    sfx->sfxWin.volumeModifier = kWinPoolVolume;
    sfx->sfxLose.audios = {Clip("Sounds/UI/Lose_1"), Clip("Sounds/UI/Lose_2")};
    sfx->sfxLose.volumeModifier = kLosePoolVolume;
    sfx->sfxStartInvasion = Clip("Sounds/UI/StartInvasion");
    sfx->sfxLevelUp = Clip("Sounds/UI/LevelUp");
    sfx->sfxCharacterUnlock = Clip("Sounds/UI/CharacterUnlock");
    sfx->sfxWindowOpen = Clip("Sounds/UI/WindowOpen");
    sfx->sfxCrystalsWon = Clip("Sounds/UI/CrystalsWon");
    sfx->sfxCongratulations = Clip("Sounds/UI/Congratulations");
    sfx->sfxCollectEgg = Clip("Sounds/UI/CollectEgg");
    sfx->sfxOpenChest = Clip("Sounds/UI/OpenChest");
    sfx->sfxCrystals = Clip("Sounds/UI/Crystals");
    sfx->sfxClaimOfferPack = Clip("Sounds/UI/ClaimOfferPack");
    sfx->DailyStampFX = Clip("Sounds/UI/DailyStampFX");
    sfx->DailyGiftChestFX = Clip("Sounds/UI/DailyGiftChestFX");
    sfx->WeeklyChallengeChestFX = Clip("Sounds/UI/WeeklyChallengeChestFX");
    return go;
}

GameObject* BuildMusicController(Transform* parent) {
    GameObject* go = GameObject::Create("MusicController", parent);
    // The music plays on a source of its own, apart from the controller.
    GameObject* sourceObject = GameObject::Create("Music", go->transform());
    auto* source = sourceObject->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // A track starts over at its end, so the music goes on until the controller changes it.
    source->loop = true;
    auto* music = go->AddComponent<MusicController>();
    music->audioSource = source;
    // The position in the table becomes the track's index: 0 is Upgrade, 4 is Wave and 5 is
    // PreInvasion. Inserting or moving an entry changes which music the existing indices play.
    for (const ClipInfo& track : kMusicTracks) music->soundPool.audios.push_back(Clip(track.path));
    return go;
}

} // namespace

// Has to run before any of these templates is created. It builds nothing itself, so the order of
// the template registrations does not matter.
void RegisterFrameworkTemplates() {
    for (const ClipInfo& clip : kInterfaceClips) engine::AudioClip::Register(clip.path, clip.length);
    for (const ClipInfo& clip : kMusicTracks) engine::AudioClip::Register(clip.path, clip.length);

    // A template builder receives only the parent, so small lambdas supply the object's name and
    // the flag that picks the variant.
    engine::Resources::RegisterTemplate(UIGenericDialog::DIALOG_PATH_CLOSEABLE, [](Transform* parent) {
        return BuildGenericDialog(parent, "CanvasGenericDialogCloseable", true);
    });
    engine::Resources::RegisterTemplate(UIGenericDialog::DIALOG_PATH_TIMED, [](Transform* parent) {
        return BuildGenericDialog(parent, "CanvasGenericDialogTimed", false);
    });
    engine::Resources::RegisterTemplate(UIInteractableDialog::DIALOG_PATH_INTERACTEABLE, [](Transform* parent) {
        return BuildInteractableDialog(parent, "CanvasGenericDialogInteracteable", false);
    });
    engine::Resources::RegisterTemplate(UIInteractableDialog::DIALOG_SUBTITLED_PATH_INTERACTEABLE,
                                        [](Transform* parent) {
                                            return BuildInteractableDialog(
                                                parent, "CanvasGenericSubtitledDialogInteracteable", true);
                                        });

    // These paths are the constants in the header, which the scenes use to ask for the services.
    engine::Resources::RegisterTemplate(kLayersControllerTemplate, [](Transform* parent) {
        return BuildService<UILayersController>(parent, "UILayersController");
    });
    engine::Resources::RegisterTemplate(kUIManagerTemplate, [](Transform* parent) {
        return BuildService<UIManager>(parent, "UIManager");
    });
    engine::Resources::RegisterTemplate(kGlobalSFXTemplate, [](Transform* parent) {
        return BuildService<GlobalSFX>(parent, "GlobalSFX");
    });
    // These two builders already take just a parent, so they are registered directly.
    engine::Resources::RegisterTemplate(kSfxUIControllerTemplate, BuildSfxUIController);
    engine::Resources::RegisterTemplate(kMusicControllerTemplate, BuildMusicController);
}

} // namespace content
