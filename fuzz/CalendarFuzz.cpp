// The daily calendar's remote month ("calendar") and its stored progress
// ("PlayerCalendar"): read, checked, walked through a month of claims with
// each day's gift granted, and written back.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "liveops/CalendarManager.h"
#include "liveops/DailiesRewardUIWindow.h"
#include "state/PlayerSaveController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), engine::PlayerPrefs::OpenInMemory(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Odd lengths are the remote month, even ones the stored progress.
    std::shared_ptr<CalendarDataModel> month;
    if (size % 2) {
        month = CalendarSaveManager::LoadCalendarDataFromConfig(text);
    } else {
        engine::PlayerPrefs::SetString(CalendarSaveManager::CALENDARSAVEDKEY, text);
        month = CalendarSaveManager::LoadCalendarDataFromPlayerSave();
    }
    if (!month) return 0;

    PlayerSaveController::ResetStaticState();
    DailiesRewardUIWindow window;
    for (int day = 0; day < 40; ++day) {
        const int index = month->CurrentDay();
        if (index >= 0 && index < static_cast<int>(month->calendarRewards.size())) {
            const DailyRewardDataModel gift = month->calendarRewards[static_cast<size_t>(index)];
            // Chests need the scene's chest service; the rest are granted here.
            if (gift.typeOfReward < static_cast<int>(DailyRewardDataModel::typeOfRewardEnum::BronzeChest))
                window.AssignReward(gift.typeOfReward, gift.amountOfReward);
        }
        month->CurrentDayClaimed();
        month->RepairIndexToRewardMonth(day);
    }
    (void)CalendarSaveManager::LoadFromJson(month->ToJson());
    return 0;
}
