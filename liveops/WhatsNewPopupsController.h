#pragma once
// Shows, once the first-run tutorial is over, the first news entry the player
// has not seen that belongs to this version of the game (or to every version):
// at most one pop-up per start. It waits while another window is open and
// hides while one opens over it, so it never covers that window's close button.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "liveops/NewsPopupDatabase.h"

class WhatsNewPopupsController : public engine::Component {
public:
    std::shared_ptr<NewsPopupDatabase> newsPopupDatabase;

    // The index of the entry to show, or -1: entries seen (their key non-zero)
    // are skipped; the first whose version is empty, "0" or the application's
    // version as a number ("1.2.3" and "12.3" are both 123) wins.
    static int ChooseNews(const NewsPopupDatabase& database, const std::string& applicationVersion,
                          const std::function<bool(const std::string& key)>& seen);

    // A news pop-up this controller made is still open: other promotions queue behind it.
    static bool NewsOpen() { return static_cast<bool>(openNews_); }

    void Start() override;
    void LateUpdate() override;
    engine::GameObject* InstantiatePopUp(const NewsDefinition& definition);

private:
    int pending_ = -1;
    engine::Ref<engine::GameObject> shown_;
    static inline engine::Ref<engine::GameObject> openNews_;
};
