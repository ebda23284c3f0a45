/*
 * Holds the one gems promotion read from remote text and answers whether it runs, how long it has
 * left and whether its pop-up is still due. LoadDefinition sets the definition that the other
 * methods read; without one they answer false, zero, "0" or an empty list. The end date of the
 * last pop-up shown is kept in PlayerPrefs, so it carries over to later sessions.
 */
#include "liveops/PromotionController.h"

#include <cmath>
#include <stdexcept>

#include "engine/Json.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "services/ServerTimeManager.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLoadData.h"

namespace {
struct PromoJson {
    std::string id;
    double initialDate = 0;
    double endDate = 0;
    std::vector<int32_t> gemsAmount;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("id", &PromoJson::id),
                                    engine::Json::Field("initialDate", &PromoJson::initialDate),
                                    engine::Json::Field("endDate", &PromoJson::endDate),
                                    engine::Json::Field("gemsAmount", &PromoJson::gemsAmount));
    }
};

std::optional<double> Now() {
    // A replacement clock, once set, is the only one asked, even when it returns empty.
    if (PromotionController::serverTime) return PromotionController::serverTime();
    ServerTimeManager* clock = ServerTimeManager::Instance();
    if (!clock || !clock->IsAvailable) return std::nullopt;
    return clock->lastTimeStamp();
}
} // namespace

void PromotionController::Initialize() {}

void PromotionController::LoadDefinition(const std::string& text) {
    if (text.empty()) {
        _promoDefinition.reset();
        return;
    }
    PromoJson read;
    std::string error;
    // The text is parsed into a local value, so a throw here leaves the previous definition in
    // place.
    if (!engine::Json::FromJson(text, read, &error, "gemsPromotion")) throw std::runtime_error(error);
    _promoDefinition = PromoDefinition{read.id, read.initialDate, read.endDate,
                                       std::vector<int>(read.gemsAmount.begin(), read.gemsAmount.end())};
}

bool PromotionController::isPromoActive() {
    if (!_promoDefinition || PlayerSaveController::playerWave() < kMinWave) return false;
    auto now = Now();
    // Both ends count as active, and an empty clock reading gives false.
    return now && _promoDefinition->initialDate <= *now && *now <= _promoDefinition->endDate;
}

double PromotionController::GetRemainingTime() {
    if (!_promoDefinition) return 0;
    // Turns negative once the end has passed; GetRemainingFormatTime clamps that to zero.
    return _promoDefinition->endDate - Now().value_or(0);
}

std::string PromotionController::GetRemainingFormatTime() {
    const double left = std::max(0.0, GetRemainingTime());
    // Works in whole minutes, dropping seconds: 93784 seconds are 1563 minutes, shown as "1D 2H
    // 3M". Under a minute reads "0D 0H 0M".
    const int64_t total = engine::SaturateToInt64(left) / 60;
    const int64_t days = total / (24 * 60), hours = total / 60 % 24, minutes = total % 60;
    return engine::Numbers::Int(days) + "D " + engine::Numbers::Int(hours) + "H " + engine::Numbers::Int(minutes) + "M";
}

std::string PromotionController::GetPromoID() {
    if (!_promoDefinition || !RemoteConfigLoadData::IsSafeResourceName(_promoDefinition->id)) return "0";
    return _promoDefinition->id;
}

double PromotionController::GetPromoEndDate() { return _promoDefinition ? _promoDefinition->endDate : 0; }
double PromotionController::GetInitialDate() { return _promoDefinition ? _promoDefinition->initialDate : 0; }
std::vector<int> PromotionController::GetPromoGemsAmount() {
    return _promoDefinition ? _promoDefinition->gemsAmount : std::vector<int>{};
}

bool PromotionController::ShouldShowPopup() {
    if (!_promoDefinition) return false;
    if (!engine::PlayerPrefs::HasKey(kPromoEndDateKey)) return true;
    const std::string stored = engine::PlayerPrefs::GetString(kPromoEndDateKey, "");
    const std::optional<double> shownEnd = engine::Numbers::ParseDouble(stored);
    // A stored value that cannot be read counts as no pop-up shown yet.
    if (!shownEnd) return true;
    // The promotion must start after the end of the last one shown. With 2000 stored, a start of
    // 2500 shows the pop-up, while 1500 or 2000 does not.
    return _promoDefinition->initialDate > *shownEnd;
}

void PromotionController::MarkPopupShown() {
    if (!_promoDefinition) return;
    // Rounded down to whole seconds: an end of 2000.7 is stored as "2000".
    engine::PlayerPrefs::SetString(kPromoEndDateKey,
                                   engine::Numbers::Int(engine::SaturateToInt64(std::floor(_promoDefinition->endDate))));
}

void PromotionController::ResetStaticState() {
    // Clears only what is in memory; the stored end date stays, so a pop-up already shown remains
    // noted.
    _promoDefinition.reset();
    serverTime = nullptr;
}
