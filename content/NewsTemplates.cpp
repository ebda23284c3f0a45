#include "content/NewsTemplates.h"

#include <string>
#include <vector>

#include "content/PopupWidgets.h"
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

using namespace popup_widgets;

// A paged news pop-up: one text per page, the page buttons, close and the social buttons.
GameObject* BuildNews(Transform* parent, const std::string& name, const std::string& titleKey,
                      const std::vector<std::string>& pageKeys) {
    GameObject* root = Root(name, parent, 70);
    auto* popup = root->AddComponent<WhatsNewPopUp>();
    RectTransform* frame = Node("frame", root->transform(), kCentre, {0, 0}, {760, 480});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    popup->title = Txt(Node("title", f, kTop, {0, -20}, {700, 60}), 36, titleKey);
    for (size_t i = 0; i < pageKeys.size(); ++i) {
        RectTransform* page = Node("page_" + std::to_string(i), f, kCentre, {0, 20}, {680, 260});
        Txt(Node("text", page->transform(), kCentre, {0, 0}, {680, 260}), 28, pageKeys[i]);
        popup->pageContainers.emplace_back(page->gameObject());
    }
    popup->NextPageButton = Btn(Node("OnNextNews", f, kBottom, {220, 30}, {200, 70}), "NEWS/next",
                                engine::Bind(popup, &WhatsNewPopUp::OnNextNews))->gameObject();
    popup->PrevPageButton = Btn(Node("OnPrevNews", f, kBottom, {-220, 30}, {200, 70}), "NEWS/previous",
                                engine::Bind(popup, &WhatsNewPopUp::OnPrevNews))->gameObject();
    popup->CloseButton = Btn(Node("OnClose", f, kBottom, {220, 30}, {200, 70}), "COMMON/close",
                             engine::Bind(popup, &WhatsNewPopUp::OnClose))->gameObject();
    struct Social {
        const char* name;
        const char* icon;
        void (WhatsNewPopUp::*open)();
    };
    const Social social[] = {{"OnOpenInstagram", "IconInstagram", &WhatsNewPopUp::OnOpenInstagram},
                             {"OnOpenFacebook", "IconFacebook", &WhatsNewPopUp::OnOpenFacebook},
                             {"OnOpenDiscord", "IconDiscord", &WhatsNewPopUp::OnOpenDiscord},
                             {"OnOpenYoutube", "IconYoutube", &WhatsNewPopUp::OnOpenYoutube}};
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = Btn(Node(social[i].name, f, kBottom, {-90.0f + 60.0f * static_cast<float>(i), 30}, {50, 50}),
                                "", engine::Bind(popup, social[i].open));
        b->gameObject()->GetComponent<engine::Image>()->sprite = social[i].icon;
    }
    return root;
}

GameObject* BuildNewsEgypt(Transform* parent) {
    GameObject* root = Root("WhatsNewEgypt", parent, 70);
    auto* popup = root->AddComponent<WhatsNewEgypt>();
    RectTransform* frame = Node("frame", root->transform(), kCentre, {0, 0}, {760, 480});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    for (int page = 0; page < 2; ++page) {
        const std::string n = page == 0 ? "One" : "Two";
        RectTransform* title = Node("TitlePage" + n, f, kTop, {0, -20}, {700, 60});
        Txt(title, 36, "NEWS/egypt_title_" + std::to_string(page + 1));
        RectTransform* body = Node(page == 0 ? "FirstPageContainer" : "SecondPageContainer", f, kCentre, {0, 20}, {680, 260});
        Txt(Node("text", body->transform(), kCentre, {0, 0}, {680, 260}), 28, "NEWS/egypt_page_" + std::to_string(page + 1));
        (page == 0 ? popup->TitlePageOne : popup->TitlePageTwo) = title->gameObject();
        (page == 0 ? popup->FirstPageContainer : popup->SecondPageContainer) = body->gameObject();
    }
    popup->NextPageButton = Btn(Node("OnNextNews", f, kBottom, {220, 30}, {200, 70}), "NEWS/next",
                                engine::Bind(popup, &WhatsNewEgypt::OnNextNews))->gameObject();
    popup->CloseButton = Btn(Node("OnClose", f, kBottom, {220, 30}, {200, 70}), "COMMON/close",
                             engine::Bind(popup, &WhatsNewEgypt::OnClose))->gameObject();
    return root;
}

GameObject* BuildChangelog(Transform* parent) {
    GameObject* root = Root("WhatsNewWindow", parent, 70);
    auto* window = root->AddComponent<UIWhatsNewWindow>();
    Shade(root->transform(), "Backdrop", 0.5f);
    RectTransform* frame = Node("frame", root->transform(), kCentre, {0, 0}, {760, 520});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Node("title", frame->transform(), kTop, {0, -20}, {700, 60}), 36, "NEWS/changelog_title");
    // Lines hang from the container's top edge.
    window->textContainer = Node("textContainer", frame->transform(), kTop, {0, -90}, {680, 330});
    SignButton(Node("CloseWindow", frame->transform(), {1, 1}, {-10, -10}, {64, 64}), "X",
               engine::Bind(window, &UIWhatsNewWindow::CloseWindow));
    return root;
}

GameObject* BuildChangelogLine(Transform* parent) {
    RectTransform* line = Node("WhatsNewLine", parent, kTop, {0, 0}, {680, 40});
    Txt(Node("text", line->transform(), kCentre, {0, 0}, {680, 40}), 26)->alignment = engine::TextAnchor::MiddleLeft;
    return line->gameObject();
}

GameObject* BuildUnlockedEgypt(Transform* parent) {
    GameObject* root = Root("UnlockedEgyptPopup", parent, 70);
    auto* popup = root->AddComponent<UnlockedEgyptPopup>();
    Shade(root->transform(), "Backdrop", 0.5f);
    RectTransform* frame = Node("frame", root->transform(), kCentre, {0, 0}, {700, 420});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Node("title", frame->transform(), kTop, {0, -25}, {640, 60}), 36, "MAP/egypt_unlocked_title");
    Txt(Node("text", frame->transform(), kCentre, {0, 20}, {640, 180}), 28, "MAP/egypt_unlocked_desc");
    Btn(Node("ButtonGoToEgypt", frame->transform(), kBottom, {150, 30}, {260, 80}), "MAP/egypt_go",
        engine::Bind(popup, &UnlockedEgyptPopup::ButtonGoToEgypt));
    Btn(Node("OnClose", frame->transform(), kBottom, {-150, 30}, {260, 80}), "COMMON/close",
        engine::Bind(popup, &UnlockedEgyptPopup::OnClose));
    return root;
}

// The arena's promotion sits at the side of the home screen and leaves the rest of it usable.
GameObject* BuildColliseumPromotion(Transform* parent) {
    GameObject* root = Root("ColliseumUnlockedPopUp", parent, 65);
    auto* popup = root->AddComponent<ColliseumUnlockedPopUp>();
    RectTransform* frame = Node("frame", root->transform(), {1, 1}, {-20, -110}, {460, 300});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    popup->_titleLabel = Txt(Node("_titleLabel", f, kTop, {-25, -15}, {370, 50}), 28, "COLISEUM/soon_title");
    popup->topDescription = Txt(Node("topDescription", f, kCentre, {0, 40}, {420, 70}), 22, "COLISEUM/soon_desc");
    popup->bottomDescription = Txt(Node("bottomDescription", f, kCentre, {0, -25}, {420, 50}), 22, "COLISEUM/unlock_wave");
    RectTransform* play = Node("GoPlayColiseumEvent", f, kBottom, {0, 20}, {240, 70});
    popup->_buttonGlow = Img(Node("_buttonGlow", play->transform(), kCentre, {0, 0}, {260, 90}), "Glow", Color::white());
    Btn(play, "COLISEUM/play", engine::Bind(popup, &ColliseumUnlockedPopUp::GoPlayColiseumEvent));
    popup->ColiseumEventButton = play->gameObject();
    popup->_closeButton = SignButton(Node("ClosePopup", f, {1, 1}, {-5, -5}, {56, 56}), "X",
                              engine::Bind(popup, &ColliseumUnlockedPopUp::ClosePopup));
    return root;
}

} // namespace

void PlaceNewsControllers(const char* sceneName) {
    const std::string scene = sceneName;
    if (scene == "MainScene") {
        engine::GameObject::Create("WhatsNewPopupsController")->AddComponent<WhatsNewPopupsController>();
        engine::GameObject::Create("ColliseumNewsController")->AddComponent<ColliseumNewsController>();
    } else if (scene == "MapScene") {
        engine::GameObject::Create("NewCivilizationUnlockedPromo")->AddComponent<NewCivilizationUnlockedPromo>();
    }
}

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
    Resources::RegisterTemplate(NewCivilizationUnlockedPromo::kPopupPath, BuildUnlockedEgypt);
    Resources::RegisterTemplate(ColliseumNewsController::kTemplatePath, BuildColliseumPromotion);
}

} // namespace content
