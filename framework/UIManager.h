#pragma once
// The big reusable windows: each is made once from "UI/" + its Window name as a
// child of the manager, found again by its Window value and re-activated on
// later opens. Pushing a layer is the opened window's own business.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

enum class Window {
    GeneralTree = 0,
    UnitsTree = 1,
    Heroes = 2,
    Bank = 3,
    Ballista = 4,
    Catapult = 5,
    Inventory = 6,
    Store = 7,
    DefendColony = 8,
    DefendColonyDone = 9,
    Load_Screen = 10,
    DailyRewards = 11,
    PendingReward = 12,
    CardsMixConfirmDialog = 13,
    Colliseum = 14,
};
constexpr int kWindowCount = 15;
// The value's name, which is also its template's name ("Bank"); empty outside the table.
const char* WindowName(Window window);

// Sits on every window the manager made, naming its Window value.
class UIMenu : public engine::Component {
public:
    Window window = Window::GeneralTree;
    virtual void Initialize(Window window_) { window = window_; }
};

class UIManager : public engine::Component {
public:
    static constexpr const char* windowsPath = "UI/";

    // Template name -> template path, for the windows whose template exists.
    std::map<std::string, std::string> windows;
    std::map<Window, engine::Ref<engine::GameObject>> instantiatedWindows;

    void Awake() override;

    // The window's one instance, active; null (logged) when its template is missing.
    engine::GameObject* OpenWindow(Window window);

private:
    bool LoadTemplate(Window window);
};
