// The remote gems promotion (gemsPromotion): loaded, then asked what the store asks.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "liveops/PromotionController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setup = [] {
        engine::Log::SetEcho(false);
        PromotionController::serverTime = [] { return 1700000000.0; };
        return true;
    }();
    (void)setup;
    try {
        PromotionController::LoadDefinition(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;   // the loader reports it and keeps the previous promotion
    }
    (void)PromotionController::isPromoActive();
    (void)PromotionController::GetRemainingFormatTime();
    (void)PromotionController::GetPromoID();
    (void)PromotionController::GetPromoGemsAmount();
    return 0;
}
