/*
 * Builds the news windows as object trees in code and offers each under a resource path.
 * RegisterNewsTemplates ties the paths to the builder functions, so it has to run before anything
 * asks for one of those paths. Each window builder makes a canvas, adds the pop-up's own component
 * to it, then binds the buttons to that component's methods and, where the component has fields
 * for them, stores the parts it will need later. The builders keep no shared state: what they make
 * hangs under the parent they are given. PlaceNewsControllers is separate and creates the
 * controller objects for a scene.
 */
#include "content/NewsTemplates.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "liveops/ColliseumNewsController.h"
#include "liveops/NewCivilizationUnlockedPromo.h"
#include "liveops/UIWhatsNewWindow.h"
#include "liveops/WhatsNewEgypt.h"
#include "liveops/WhatsNewPopUp.h"
#include "liveops/WhatsNewPopupsController.h"

namespace content {
namespace {

using namespace kit;

// A paged news pop-up: one text per page, the page buttons, close and the social buttons.
GameObject* BuildNews(Transform* parent, const std::string& name, const std::string& titleKey,
                      const std::vector<std::string>& pageKeys) {
    GameObject* root = Canvas(name, parent, 70);
    auto* popup = root->AddComponent<WhatsNewPopUp>();
    RectTransform* frame = Box("frame", root->transform(), {760, 480}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    popup->title = Txt(Box("title", f, {700, 60}, {0, -20}, kTop), 36, titleKey);
    // The order of pageKeys becomes the order of pageContainers, so an index means the same page
    // in both. The pages share one position and nothing here hides any of them; which one shows is
    // left to the component.
    for (size_t i = 0; i < pageKeys.size(); ++i) {
        RectTransform* page = Box("page_" + std::to_string(i), f, {680, 260}, {0, 20});
        Txt(Box("text", page->transform(), {680, 260}, {0, 0}), 28, pageKeys[i]);
        popup->pageContainers.emplace_back(page->gameObject());
    }
    // Next and close are given the same place and size, so only one of them should be visible at a
    // time. The component gets both objects to switch between them.
    popup->NextPageButton = Press(Box("OnNextNews", f, {200, 70}, {220, 30}, kBottom), "NEWS/next",
                                  engine::Bind(popup, &WhatsNewPopUp::OnNextNews), false, kLightButton)->gameObject();
    popup->PrevPageButton = Press(Box("OnPrevNews", f, {200, 70}, {-220, 30}, kBottom), "NEWS/previous",
                                  engine::Bind(popup, &WhatsNewPopUp::OnPrevNews), false, kLightButton)->gameObject();
    popup->CloseButton = Press(Box("OnClose", f, {200, 70}, {220, 30}, kBottom), "COMMON/close",
                               engine::Bind(popup, &WhatsNewPopUp::OnClose), false, kLightButton)->gameObject();
    // Holding the handler as a pointer to member lets one loop bind all the buttons; a handler
    // added here must take no arguments and return nothing.
    struct Social {
        const char* name;
        const char* icon;
        void (WhatsNewPopUp::*open)();
    };
    const Social social[] = {{"OnOpenInstagram", "IconInstagram", &WhatsNewPopUp::OnOpenInstagram},
                             {"OnOpenFacebook", "IconFacebook", &WhatsNewPopUp::OnOpenFacebook},
                             {"OnOpenDiscord", "IconDiscord", &WhatsNewPopUp::OnOpenDiscord},
                             {"OnOpenYoutube", "IconYoutube", &WhatsNewPopUp::OnOpenYoutube}};
    // The x positions come out as -90, -30, 30 and 90. With buttons 50 wide the row spans -115 to
    // 115, which just fits between the previous and next buttons, whose inner edges are at -120
    // and 120. The count must match the table above.
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = Press(Box(social[i].name, f, {50, 50}, {-90.0f + 60.0f * static_cast<float>(i), 30}, kBottom),
                                  "", engine::Bind(popup, social[i].open), false, kLightButton);
        // Runs after Press because the object must already carry an Image here; its sprite is then
        // replaced by the icon.
        b->gameObject()->GetComponent<engine::Image>()->sprite = social[i].icon;
    }
    return root;
}

// Unlike the general news pop-up, this one has exactly two pages, a separate title for each, and
// no previous button. Its component holds them in named fields instead of a list, so a third page
// would need new fields as well as a longer loop.
GameObject* BuildNewsEgypt(Transform* parent) {
    GameObject* root = Canvas("WhatsNewEgypt", parent, 70);
    auto* popup = root->AddComponent<WhatsNewEgypt>();
    RectTransform* frame = Box("frame", root->transform(), {760, 480}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    // Page 0 gives TitlePageOne and FirstPageContainer with text keys ending in 1; page 1 gives
    // TitlePageTwo and SecondPageContainer with keys ending in 2.
    for (int page = 0; page < 2; ++page) {
        const std::string n = page == 0 ? "One" : "Two";
        RectTransform* title = Box("TitlePage" + n, f, {700, 60}, {0, -20}, kTop);
        Txt(title, 36, "NEWS/egypt_title_" + std::to_string(page + 1));
        RectTransform* body = Box(page == 0 ? "FirstPageContainer" : "SecondPageContainer", f, {680, 260}, {0, 20});
        Txt(Box("text", body->transform(), {680, 260}, {0, 0}), 28, "NEWS/egypt_page_" + std::to_string(page + 1));
        (page == 0 ? popup->TitlePageOne : popup->TitlePageTwo) = title->gameObject();
        (page == 0 ? popup->FirstPageContainer : popup->SecondPageContainer) = body->gameObject();
    }
    popup->NextPageButton = Press(Box("OnNextNews", f, {200, 70}, {220, 30}, kBottom), "NEWS/next",
                                  engine::Bind(popup, &WhatsNewEgypt::OnNextNews), false, kLightButton)->gameObject();
    popup->CloseButton = Press(Box("OnClose", f, {200, 70}, {220, 30}, kBottom), "COMMON/close",
                               engine::Bind(popup, &WhatsNewEgypt::OnClose), false, kLightButton)->gameObject();
    return root;
}

// Builds only the frame and an empty container; the lines have their own template,
// BuildChangelogLine, whose width of 680 matches the container.
GameObject* BuildChangelog(Transform* parent) {
    GameObject* root = Canvas("WhatsNewWindow", parent, 70);
    auto* window = root->AddComponent<UIWhatsNewWindow>();
    Shade(root->transform(), Color{0, 0, 0, 0.5f}, "Backdrop");
    RectTransform* frame = Box("frame", root->transform(), {760, 520}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Box("title", frame->transform(), {700, 60}, {0, -20}, kTop), 36, "NEWS/changelog_title");
    // Lines hang from the container's top edge.
    window->textContainer = Box("textContainer", frame->transform(), {680, 330}, {0, -90}, kTop);
    SignButton(Box("CloseWindow", frame->transform(), {64, 64}, {-10, -10}, {1, 1}), "X",
               engine::Bind(window, &UIWhatsNewWindow::CloseWindow), kLightButton);
    return root;
}

// Has no canvas of its own, so it must be created under one. Each line starts at the same spot
// with empty text, and whoever adds it has to fill it in and move it to its row.
GameObject* BuildChangelogLine(Transform* parent) {
    RectTransform* line = Box("WhatsNewLine", parent, {680, 40}, {0, 0}, kTop);
    Txt(Box("text", line->transform(), {680, 40}, {0, 0}), 26)->alignment = engine::TextAnchor::MiddleLeft;
    return line->gameObject();
}

GameObject* BuildUnlockedEgypt(Transform* parent) {
    GameObject* root = Canvas("UnlockedEgyptPopup", parent, 70);
    auto* popup = root->AddComponent<UnlockedEgyptPopup>();
    Shade(root->transform(), Color{0, 0, 0, 0.5f}, "Backdrop");
    RectTransform* frame = Box("frame", root->transform(), {700, 420}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Box("title", frame->transform(), {640, 60}, {0, -25}, kTop), 36, "MAP/egypt_unlocked_title");
    Txt(Box("text", frame->transform(), {640, 180}, {0, 20}), 28, "MAP/egypt_unlocked_desc");
    // The two buttons sit at 150 and -150 and are 260 wide, which leaves a gap of 40 between them.
    Press(Box("ButtonGoToEgypt", frame->transform(), {260, 80}, {150, 30}, kBottom), "MAP/egypt_go",
          engine::Bind(popup, &UnlockedEgyptPopup::ButtonGoToEgypt), false, kLightButton);
    Press(Box("OnClose", frame->transform(), {260, 80}, {-150, 30}, kBottom), "COMMON/close",
          engine::Bind(popup, &UnlockedEgyptPopup::OnClose), false, kLightButton);
    return root;
}

// The arena's promotion sits at the side of the home screen and leaves the rest of it usable.
GameObject* BuildColliseumPromotion(Transform* parent) {
    GameObject* root = Canvas("ColliseumUnlockedPopUp", parent, 65);
    auto* popup = root->AddComponent<ColliseumUnlockedPopUp>();
    // Anchored to the canvas's top right corner, so the negative offsets move it left and down
    // into the screen.
    RectTransform* frame = Box("frame", root->transform(), {460, 300}, {-170, -140}, {1, 1});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    // Narrower than the frame and shifted left: it covers 20 to 390 of the 460 width, keeping the
    // corner free for the close button.
    popup->_titleLabel = Txt(Box("_titleLabel", f, {370, 50}, {-25, -15}, kTop), 28, "COLISEUM/soon_title");
    popup->topDescription = Txt(Box("topDescription", f, {420, 70}, {0, 40}), 22, "COLISEUM/soon_desc");
    popup->bottomDescription = Txt(Box("bottomDescription", f, {420, 50}, {0, -25}), 22, "COLISEUM/unlock_wave");
    RectTransform* play = Box("GoPlayColiseumEvent", f, {240, 70}, {0, 20}, kBottom);
    // Reaches 10 units past the 240 by 70 button on each side, so its edge shows around it. The
    // button's box is made first because the glow is its child.
    popup->_buttonGlow = Img(Box("_buttonGlow", play->transform(), {260, 90}, {0, 0}), "Glow", Color::white());
    Press(play, "COLISEUM/play", engine::Bind(popup, &ColliseumUnlockedPopUp::GoPlayColiseumEvent), false, kLightButton);
    popup->ColiseumEventButton = play->gameObject();
    popup->_closeButton = SignButton(Box("ClosePopup", f, {56, 56}, {-5, -5}, {1, 1}), "X",
                                     engine::Bind(popup, &ColliseumUnlockedPopUp::ClosePopup), kLightButton);
    return root;
}

} // namespace

// A scene name other than these two places nothing. There is no check for existing controllers, so
// a second call for the same scene would add another set. The name must not be null, as a
// std::string is built from it.
void PlaceNewsControllers(const char* sceneName) {
    const std::string scene = sceneName;
    if (scene == "MainScene") {
        engine::GameObject::Create("WhatsNewPopupsController")->AddComponent<WhatsNewPopupsController>();
        engine::GameObject::Create("ColliseumNewsController")->AddComponent<ColliseumNewsController>();
    } else if (scene == "MapScene") {
        engine::GameObject::Create("NewCivilizationUnlockedPromo")->AddComponent<NewCivilizationUnlockedPromo>();
    }
}

// BuildNews needs a name and text keys besides the parent, so lambdas supply them; the other
// builders already take just the parent and are registered directly.
void RegisterNewsTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("UI/News/WhatsNew_1_0", [](Transform* parent) {
        return BuildNews(parent, "WhatsNew_1_0", "NEWS/title_1_0", {"NEWS/page_1_0_a", "NEWS/page_1_0_b"});
    });
    Resources::RegisterTemplate("UI/News/WhatsNew_1_1", [](Transform* parent) {
        return BuildNews(parent, "WhatsNew_1_1", "NEWS/title_1_1", {"NEWS/page_1_1_a", "NEWS/page_1_1_b"});
    });
    Resources::RegisterTemplate("UI/News/WhatsNew_1_2", [](Transform* parent) {
        return BuildNews(parent, "WhatsNew_1_2", "NEWS/title_1_2", {"NEWS/page_1_2_a"});
    });
    Resources::RegisterTemplate("UI/News/WhatsNewEgypt", BuildNewsEgypt);
    Resources::RegisterTemplate("UI/WhatsNewWindow", BuildChangelog);
    Resources::RegisterTemplate("UI/WhatsNewLine", BuildChangelogLine);
    // This path and the next come from constants on the controllers, so changing one there changes
    // the registration too.
    Resources::RegisterTemplate(NewCivilizationUnlockedPromo::kPopupPath, BuildUnlockedEgypt);
    Resources::RegisterTemplate(ColliseumNewsController::kTemplatePath, BuildColliseumPromotion);
}

} // namespace content
