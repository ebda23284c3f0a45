/*
 * Turns calls on two hook interfaces into calls on scene components. Neither class has fields: a
 * target is looked up when the call comes, through the injector, under the game object handed in
 * or through a static accessor, so no pointer is kept from one call to the next. A missing target
 * ends the call without effect, apart from a log line when the bank or the victory display was
 * asked for.
 */
#include "progression/HomeRewardsHooks.h"

#include <memory>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "engine/GameObject.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "progression/BankController.h"
#include "progression/MoneyForRate.h"
#include "progression/MoneyForVideo.h"
#include "progression/VictoriesUI.h"

namespace {

class Bank : public BankHooks {
public:
    void BankInitialize() override {
        auto* bank = engine::GameObject::Create("BankController")->AddComponent<BankController>();
        bank->Initialize();
    }
    // The bank may be absent, so a press before BankInitialize has built one is logged and
    // dropped.
    void OpenBank() override {
        BankController* bank = TarvelInjector::the().InjectInstance<BankController>();
        if (!bank) {
            LogHelper::LogWarning("the bank button was pressed with no bank in the scene");
            return;
        }
        bank->PressBankButton(VictoriesUI::IsRequiredIdleScreen);
    }
    // The flag is static, so it can be cleared while no bank exists.
    void ClearBankRewardCalculated() override { BankController::rewardCalculated = false; }
};

// Null in gives null out, as does an object without a T beneath it, so callers need one test for
// both cases.
template <class T>
T* On(engine::GameObject* object) {
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

class HomeRewards : public HomeRewardHooks {
public:
    void MoneyForVideoSetData(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForVideo>(offer)) o->SetData();
    }
    void MoneyForVideoHide(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForVideo>(offer)) o->HideButton();
    }
    void MoneyForVideoUnhide(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForVideo>(offer)) o->UnhideButton();
    }
    void MoneyForRateSetData(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForRate>(offer)) o->SetData();
    }
    void MoneyForRateShow(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForRate>(offer)) o->Show();
    }
    void MoneyForRateHide(engine::GameObject* offer) override {
        if (auto* o = On<MoneyForRate>(offer)) o->Hide();
    }
    void TryRestoreRateMoney() override { MoneyForRate::TryRestoreRateMoney(); }

    bool IsRequiredIdleScreen() override { return VictoriesUI::IsRequiredIdleScreen; }
    // A null canvas and a canvas without the component end in the same error. Initialize comes
    // before Show so that the track has been told whether a victory is being added before it
    // appears.
    void ShowVictories(engine::GameObject* canvas, bool isAddingVictory) override {
        auto* track = On<VictoriesUI>(canvas);
        if (!track) {
            LogHelper::LogError("the victory display has no track");
            return;
        }
        track->Initialize(isAddingVictory);
        track->Show();
    }
    // No canvas is passed here: the track is found through Current(), and having none is a normal
    // case that is not logged.
    void HideVictories() override {
        if (VictoriesUI* track = VictoriesUI::Current()) track->Hide();
    }
    void DestroyVictories() override {
        if (VictoriesUI* track = VictoriesUI::Current()) track->Retire();
    }
};

} // namespace

std::shared_ptr<BankHooks> MakeBankHooks() { return std::make_shared<Bank>(); }
std::shared_ptr<HomeRewardHooks> MakeHomeRewardHooks() { return std::make_shared<HomeRewards>(); }
