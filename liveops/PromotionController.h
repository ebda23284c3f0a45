#pragma once
// The gems promotion: a timed remote definition during which the gem packs
// grant their promotion amounts. Whether it is active is asked of the server
// clock each time; without the clock no promotion is active.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PromoDefinition {
    std::string id;
    double initialDate = 0;
    double endDate = 0;
    std::vector<int> gemsAmount;

    const std::string& ID() const { return id; }
    double InitialDate() const { return initialDate; }
    double EndDate() const { return endDate; }
    const std::vector<int>& GemsAmount() const { return gemsAmount; }
};

class PromotionController {
public:
    static constexpr int kMinWave = 25;
    static constexpr const char* kPromoEndDateKey = "promo_enddate";

    static void Initialize();
    // Parses the remote text; an empty text leaves no definition; a bad one throws.
    static void LoadDefinition(const std::string& text);

    static bool isPromoActive();
    static double GetRemainingTime();
    static std::string GetRemainingFormatTime();
    // The id, or "0" without a definition. An id that is not a plain resource
    // name reads as "0" too: it builds resource paths.
    static std::string GetPromoID();
    static double GetPromoEndDate();
    static double GetInitialDate();
    static std::vector<int> GetPromoGemsAmount();

    // Whether this promotion's pop-up is still to show, and noting that it showed.
    // The end date is kept as whole seconds in text: a 32-bit float would round it by minutes.
    static bool ShouldShowPopup();
    static void MarkPopupShown();

    // The server clock in unix seconds, or empty without one (tests replace it).
    static inline std::function<std::optional<double>()> serverTime;
    static void ResetStaticState();

private:
    static inline std::optional<PromoDefinition> _promoDefinition;
};
