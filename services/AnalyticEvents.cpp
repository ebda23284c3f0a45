/*
 * Turns typed game events into an event name with parallel lists of parameter names and text
 * values, and hands them to the analytics manager. Numbers are formatted as text, and currency
 * amounts go out as a range. Enumerated sources pass through a SourceTable; a value without a text
 * is logged and its event dropped. The platform selection is passed through unchanged, and nothing
 * is stored here between calls.
 */
#include "services/AnalyticEvents.h"

#include <utility>

#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "state/EnemyPrefsController.h"

using engine::Numbers::Float;
using engine::Numbers::Int;

namespace analytic_events_detail {

// Without an analytics manager the event is dropped silently; it is not queued for later.
void Send(const std::string& eventName, AnalyticPlatforms platforms) {
    if (AnalyticsManager* manager = AnalyticsManager::Instance()) manager->SendAnalytic(eventName, platforms);
}

// Names and values belong together by position, so both lists need the same length and order. A
// parameter added to one must be added at the same place in the other.
void Send(const std::string& eventName, const std::vector<std::string>& names, const std::vector<std::string>& values,
          AnalyticPlatforms platforms) {
    if (AnalyticsManager* manager = AnalyticsManager::Instance())
        manager->SendAnalytic(eventName, names, values, platforms);
}

} // namespace analytic_events_detail

using analytic_events_detail::Send;

namespace {

// An enumeration's texts and the names of its values, for the refusal line.
struct SourceTable {
    // What is sent, keyed by the number of the enumeration value. The texts go out exactly as
    // written, so editing one changes the value that reports receive.
    std::vector<std::pair<int, std::string>> texts;
    // Used only in the log line when `texts` lacks the value; a gap here costs readability, not an
    // event.
    std::vector<std::pair<int, std::string>> names;

    // The text of `value`; empty (and the refusal logged) when the table has none.
    std::optional<std::string> Text(int value) const {
        for (const auto& [v, text] : texts)
            if (v == value) return text;
        // The number is the fallback when the value has no name either: an unlisted 9 gives
        // "source 9 not found!".
        std::string name = Int(value);
        for (const auto& [v, n] : names)
            if (v == value) name = n;
        LogHelper::LogError(engine::Numbers::Format("source {0} not found!", {name}));
        return std::nullopt;
    }
};

// INVALID has a name but no text, so passing it sends nothing and logs "source INVALID not
// found!". Several tables below work the same way.
const SourceTable kInterstitialSources{{{0, "Waves"}, {1, "Map"}}, {{-1, "INVALID"}, {0, "WAVES"}, {1, "MAP"}}};
const SourceTable kRewardedInterstitialSources{{{0, "Wall_Recovery"}}, {{-1, "INVALID"}, {0, "WALL_RECOVERY"}}};
// Has no texts, because it only lends its names to the next two tables. It must stay above them:
// objects in one source file are initialized in the order of their definition, and the names are
// copied from here.
const SourceTable kVideoNames{{}, {{-1, "INVALID"}, {0, "WAVES"}, {1, "BANK"}, {2, "DAMAGE"}, {3, "COLLISEUM"}}};
const SourceTable kVideoSources{{{0, "Waves"}, {1, "Bank"}, {2, "Damage"}, {3, "Colliseum"}}, kVideoNames.names};
// Leaves out 3 on purpose of the lookup: an offer from that source is refused, and the shared
// names make the line read "source COLLISEUM not found!".
const SourceTable kVideoOfferedSources{{{0, "Waves"}, {1, "Bank"}, {2, "Damage"}}, kVideoNames.names};
// Values 4 and 5 have texts but no names. They are found in the first list, so their names are
// never looked up.
const SourceTable kEarnedGemsSources{
    {{0, "IAP"}, {1, "Waves"}, {2, "Daily Gift"}, {3, "Defending Colony"}, {4, "Buy Potion Pack"}, {5, "Buy Card Pack"}},
    {{-1, "INVALID"}, {0, "IAP"}, {1, "WAVES"}, {2, "DAILY_GIFT"}, {3, "DEFENDING_COLONY"}}};
// Without an entry for -1 among the names, that value is logged as the plain number.
const SourceTable kEarnedGoldSources{
    {{0, "Colony Income"}, {1, "Waves"}, {2, "Watch Videoad"}, {3, "Rate"}, {4, "Bank"}},
    {{0, "COLONY"}, {1, "WAVE"}, {2, "AD"}, {3, "RATE"}, {4, "BANK"}}};
// The texts for 0 and 1 are fallbacks: SpentGemsAnalyticEvent uses them only when the call brings
// no hero or mercenary id.
const SourceTable kSpentGemsSources{
    {{0, "Buy Hero"}, {1, "Buy Mercenary"}, {2, "Upgrade Bank"}, {3, "Reset Habilities"}, {4, "Buy Potion Pack"},
     {5, "Buy Card Pack"}},
    {{-1, "INVALID"}, {0, "BUY_HERO"}, {1, "MERCENARY"}, {2, "UPGRADE_BANK"}, {3, "RESET_ABILITIES"},
     {4, "POTIONS_PACK"}, {5, "CARDS_PACK"}}};
// The keys are the numbers of the enumeration, so renumbering it without this table would report
// purchases under the wrong text.
const SourceTable kSpentGoldSources{
    {{0, "Upgrade Walls"}, {1, "Upgrade Archers"}, {2, "Upgrade Towers"}, {3, "Upgrade Catapults"},
     {4, "Upgrade Tower Ammo Big"}, {5, "Upgrade Tower Ammo Small"}, {6, "Upgrade Catapult Ammo Big"},
     {7, "Upgrade Cataupt Ammo Small"}, {8, "Upgrarde Melee Soldier"}, {9, "Upgrade Lancer"},
     {10, "Upgrade Ranged Soldier"}, {11, "Upgrade Cavalry"}, {12, "Upgrade Siege"}, {13, "Invade"},
     {14, "Upgrade Colony"}, {15, "Units"}},
    {{-1, "INVALID"}, {0, "BUY_WALLS"}, {1, "BUY_ARCHERS"}, {2, "BUY_TOWERS"}, {3, "BUY_CATAPULTS"},
     {4, "BUY_TOWER_BIG"}, {5, "BUY_TOWER_SMALL"}, {6, "BUY_CATAPULT_BIG"}, {7, "BUY_CATAPULT_SMALL"},
     {8, "BUY_MELEE_SOLDIER"}, {9, "BUY_LANCERS"}, {10, "BUY_RANGED_SOLDIER"}, {11, "BUY_CAVALRY"}, {12, "BUY_SIEGE"},
     {13, "INVADE"}, {14, "UPGRADE_COLONY"}, {15, "UPGRADE_UNITS"}}};

// Common path of the advertising events: one parameter named "Source", whose text comes from the
// given table. The template accepts each event's own enumeration and reduces it to the number the
// table is keyed by.
template <class E>
void SendSource(const SourceTable& table, E source, const char* eventName, AnalyticPlatforms platforms) {
    auto text = table.Text(static_cast<int>(source));
    // Text has already logged the refusal, so nothing more is reported here.
    if (!text) return;
    Send(eventName, {"Source"}, {*text}, platforms);
}

// Reads the selected faction when the event is sent, not when the battle began. A value without a
// name gives its number, so the event name still has a prefix, as in "3_City_Play".
std::string FactionName() {
    std::string_view name = EnumName(EnemyPrefsController::FactionSelected);
    return name.empty() ? Int(static_cast<int>(EnemyPrefsController::FactionSelected)) : std::string(name);
}

} // namespace

// Tested from the largest bound down, so the first match is the right range and the order must
// stay. Upper bounds are inclusive: 500 gives "250-500" and 10 gives "5-10".
std::string GemsRange(float value) {
    if (value > 500) return ">500";
    if (value > 250) return "250-500";
    if (value > 100) return "100-250";
    if (value > 50) return "50-100";
    if (value > 25) return "25-50";
    if (value > 10) return "10-25";
    // The one inclusive lower bound: exactly 5 belongs to "5-10", while 4.9, zero and negative
    // amounts give "< 5".
    if (value >= 5) return "5-10";
    return "< 5";
}

// Works like GemsRange with larger steps: 5000 still gives "50-5000", 5001 gives "5000-25000", and
// exactly 50 is the lowest amount outside "< 50".
std::string GoldRange(float value) {
    if (value > 500000) return ">500000";
    if (value > 250000) return "250000-500000";
    if (value > 100000) return "100000-250000";
    if (value > 50000) return "50000-100000";
    if (value > 25000) return "25000-50000";
    if (value > 5000) return "5000-25000";
    if (value >= 50) return "50-5000";
    return "< 50";
}

// --- advertising ---------------------------------------------------------------------------

void AdsInterstitialsImpressionAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kInterstitialSources, source, "AdsInterstitialImpressionSource", p);
}
void AdsInterstitialsRequestedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kInterstitialSources, source, "AdsInterstitialRequestSource", p);
}
// The four rewarded interstitial events share one table with a single valid source and differ only
// in the event name.
void AdsRewardedInterstitialImpressionAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kRewardedInterstitialSources, source, "AdsRewardedInterstitialImpressionSource", p);
}
void AdsRewardedInterstitialOfferedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kRewardedInterstitialSources, source, "AdsRewardedInterstitialOfferedSource", p);
}
void AdsRewardedInterstitialRequestedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kRewardedInterstitialSources, source, "AdsRewardedInterstitialRequestedSource", p);
}
void AdsRewardedInterstitialRewardedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kRewardedInterstitialSources, source, "AdsRewardedInterstitialRewardedSource", p);
}
void AdsVideoImpressionAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kVideoSources, source, "AdsVideoImpressionSource", p);
}
// Uses a table of its own with one source fewer than the other video events, so a source accepted
// for an impression can be refused for an offer.
void AdsVideoOfferedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kVideoOfferedSources, source, "AdsVideoOfferedSource", p);
}
void AdsVideoRequestedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kVideoSources, source, "AdsVideoRequestSource", p);
}
void AdsVideoRewardedAnalyticEvent::Send(Sources source, AnalyticPlatforms p) {
    SendSource(kVideoSources, source, "AdsVideoRewardedSource", p);
}

// --- one int, one string or nothing -----------------------------------------------------------

void AppShareAnalyticEvent::Send(int wave, AnalyticPlatforms p) { ::Send("shareWave", {"currentWave"}, {Int(wave)}, p); }
// The leading :: is needed in these methods: a plain Send would find the member function of the
// class and hide the free one.
void BankUnlockedAnalyticsEvent::Send(AnalyticPlatforms p) { ::Send("Bank_Unlocked", p); }
void CalendarActiveDayAnalyticEvent::Send(int dayNumber, AnalyticPlatforms p) {
    ::Send("DailyGift_ActiveDay", {"DayNumber"}, {Int(dayNumber)}, p);
}
void CalendarRewardClaimedAnalyticEvent::Send(int dayNumber, AnalyticPlatforms p) {
    ::Send("DailyGift_Reward_Claimed", {"DayNumber"}, {Int(dayNumber)}, p);
}
void CardConsumedAnalyticEvent::Send(int wave, const std::string& cardName, AnalyticPlatforms p) {
    ::Send("consumeCard", {"currentWave", "cardName"}, {Int(wave), cardName}, p);
}
void CardGainedAnalyticEvent::Send(int wave, const std::string& cardName, AnalyticPlatforms p) {
    ::Send("gainCard", {"currentWave", "cardName"}, {Int(wave), cardName}, p);
}
void CardUpgradedAnalyticEvent::Send(int wave, const std::string& cardName, AnalyticPlatforms p) {
    ::Send("upgradeCard", {"currentWave", "cardName"}, {Int(wave), cardName}, p);
}

void ColliseumEventStartedAnalyticsEvent::Send(State state, const std::string& eventName, const std::string& waveId,
                                               AnalyticPlatforms p) {
    // Stays null for a number outside the three states, such as one cast from an integer; the
    // check below then logs it and sends nothing.
    const char* stateText = nullptr;
    switch (state) {
    case State::Started: stateText = "Started"; break;
    case State::Ended: stateText = "Ended"; break;
    case State::Completed: stateText = "Completed"; break;
    }
    if (!stateText) {
        LogHelper::LogError("unknown arena event state " + Int(static_cast<int>(state)));
        return;
    }
    // The state is part of the event name, so each state is an event of its own: "Arena" and
    // Started give "Coliseum_Arena_Started".
    const std::string name = "Coliseum_" + eventName + "_" + stateText;
    // Completed leaves the state out of the wave id. For "Arena" and wave "7" it gives "Arena_7",
    // while Started gives "Arena_Started_7".
    const std::string wave = state == State::Completed ? eventName + "_" + waveId
                                                        : eventName + "_" + stateText + "_" + waveId;
    // FormatNoArgs only collapses doubled braces; any other brace stays as it is.
    ::Send(engine::Numbers::FormatNoArgs(name), {"WaveID"}, {engine::Numbers::FormatNoArgs(wave)}, p);
}

void ColliseumSkinChangedAnalyticEvent::Send(const std::string& skinId, AnalyticPlatforms p) {
    ::Send("Heroes_Skin_Changed", {"SkinId"}, {skinId}, p);
}
void ColliseumUnlockedAnalyticEvent::Send(AnalyticPlatforms p) { ::Send("Coliseum_Unlocked", {}, {}, p); }
// The faction is part of the event name, not a parameter, so conquests are counted per faction.
// ConquerStartedAnalyticEvent builds its name the same way.
void ConquerCompletedAnalyticEvent::Send(const std::string& cityStrength, AnalyticPlatforms p) {
    ::Send(FactionName() + "_City_Conquered", {"CityId"}, {cityStrength}, p);
}
void ConquerFailedAnalyticEvent::Send(int colony, int wave, AnalyticPlatforms p) {
    ::Send("waveCompleted", {"colonyNumber", "currentWave"}, {Int(colony), Int(wave)}, p);
}
void ConquerStartedAnalyticEvent::Send(const std::string& cityStrength, AnalyticPlatforms p) {
    ::Send(FactionName() + "_City_Play", {"CityId"}, {cityStrength}, p);
}
void DailyMissionCompletedAnalyticEvent::Send(const std::string& missionCompleted, AnalyticPlatforms p) {
    ::Send("DailyMission_Type_Completed", {"DailyMission_Type"}, {missionCompleted}, p);
}
void DailyMissionCompletedPerDayAnalyticEvent::Send(int missionsCompleted, AnalyticPlatforms p) {
    ::Send("DailyMission_DailyAverage", {"DailyMissions_Completed"}, {Int(missionsCompleted)}, p);
}
void DailyMissionWeeklyRewardAnalyticEvent::Send(int totalDays, AnalyticPlatforms p) {
    ::Send("WeeklyChallenge_Reward_Claimed", {"WeeklyChallenge_Reward_Claimed_TotalDays"}, {Int(totalDays)}, p);
}
void DefenseCompletedAnalyticEvent::Send(const std::string& cityStrength, AnalyticPlatforms p) {
    ::Send("DefendColony_Completed", {"CityId"}, {cityStrength}, p);
}
void DefenseFailedAnalyticEvent::Send(int difficulty, int colony, int wave, AnalyticPlatforms p) {
    ::Send("defenseFail", {"difficulty", "colonyNumber", "currentWave"}, {Int(difficulty), Int(colony), Int(wave)}, p);
}
void DefenseStartedAnalyticEvent::Send(const std::string& cityStrength, AnalyticPlatforms p) {
    ::Send("DefendColony_Started", {"CityId"}, {cityStrength}, p);
}

// --- currencies -----------------------------------------------------------------------------

void EarnedGemsAnalyticEvent::Send(Sources source, int currentWave, float gold, AnalyticPlatforms p) {
    // The source is resolved first, so an unknown one drops the whole event instead of sending it
    // with an empty source.
    auto text = kEarnedGemsSources.Text(static_cast<int>(source));
    if (!text) return;
    ::Send("earnHard", {"hardEarnSource", "currentWave", "amountRangeHard"}, {*text, Int(currentWave), GetRange(gold)}, p);
}

// The exact amount is not sent, only the text GetRange returns for it; the wave goes out as a
// plain number.
void EarnedGoldAnalyticEvent::Send(EarnSources source, int currentWave, float gold, AnalyticPlatforms p) {
    auto text = kEarnedGoldSources.Text(static_cast<int>(source));
    if (!text) return;
    ::Send("earnSoft", {"softEarnSource", "currentWave", "amountRangeSoft"}, {*text, Int(currentWave), GetRange(gold)}, p);
}

void SpentGemsAnalyticEvent::Send(SpentSources source, int currentWave, float gold, std::optional<int> heroId,
                                  std::optional<int> mercenaryId, AnalyticPlatforms p) {
    std::optional<std::string> text;
    // An id makes the source more precise: MERCENARY with id 2 sends "Mercenary_2", BUY_HERO with
    // id 4 sends "Hero_4". The test is for presence, so id 0 counts too, and an id that does not
    // fit the source is ignored.
    if (source == SpentSources::MERCENARY && mercenaryId) text = "Mercenary_" + Int(*mercenaryId);
    else if (source == SpentSources::BUY_HERO && heroId) text = "Hero_" + Int(*heroId);
    else text = kSpentGemsSources.Text(static_cast<int>(source));
    // Only the table lookup can leave the text empty; the two id branches always set it.
    if (!text) return;
    ::Send("spentHard", {"hardSpendSource", "currentWave", "amountRangeHard"}, {*text, Int(currentWave), GetRange(gold)}, p);
}

// Spending has no per-item ids here, so the table alone decides the text: source 13 is sent as
// "Invade", and a number above 15 is logged and dropped.
void SpentGoldAnalyticEvent::Send(SpentSources source, int currentWave, float gold, AnalyticPlatforms p) {
    auto text = kSpentGoldSources.Text(static_cast<int>(source));
    if (!text) return;
    ::Send("spentSoft", {"softSpendSource", "currentWave", "amountRangeSoft"}, {*text, Int(currentWave), GetRange(gold)}, p);
}

// --- game flow ------------------------------------------------------------------------------

void FirstLoadingAnalyticEvent::Send(AnalyticPlatforms p) { ::Send("firstLoadingComplete", p); }
void GameDataResetAnalyticEvent::Send(int wave, int vipUser, AnalyticPlatforms p) {
    ::Send("gamedataReset", {"currentWave", "isVipUser"}, {Int(wave), Int(vipUser)}, p);
}
// Five names and five values in the same order. The soft currency is a float and needs its own
// formatter; the others are integers.
void GameStartedAnalyticEvent::Send(float playerSoft, int playerHard, int currentWave, int conqueredCities,
                                    int bankLevel, AnalyticPlatforms p) {
    ::Send("gameStarted", {"playerSoft", "playerHard", "currentWave", "conqueredCities", "bankLevel"},
           {Float(playerSoft), Int(playerHard), Int(currentWave), Int(conqueredCities), Int(bankLevel)}, p);
}
void GdprAcceptedAnalyticEvent::Send(AnalyticPlatforms p) { ::Send("gdprAccepted", p); }
void GdprRequestAnalyticEvent::Send(AnalyticPlatforms p) { ::Send("gdprRequest", p); }
void GeneralLevelUpAnalyticEvent::Send(int playerLevel, int wave, AnalyticPlatforms p) {
    ::Send("levelUp", {"playerLevel", "currentWave"}, {Int(playerLevel), Int(wave)}, p);
}
void GeneralPointsSpentAnalyticEvent::Send(int wave, const std::string& abilityName, int abilityCost,
                                           AnalyticPlatforms p) {
    ::Send("spentPoint", {"currentWave", "abilityName", "abilityCost"}, {Int(wave), abilityName, Int(abilityCost)}, p);
}
void OfferPackPopupOpenedAnalyticEvent::Send(int wave, const std::string& iapId, AnalyticPlatforms p) {
    ::Send("openOfferPack", {"currentWave", "iapID"}, {Int(wave), iapId}, p);
}

// The price is sent as the text the caller supplies, without parsing or conversion.
void PurchaseAnalyticEvent::Send(int currentWave, const std::string& iapID, const std::string& iapPrice,
                                 WorldScreen worldScreen, AnalyticPlatforms p) {
    ::Send("Purchase", {"currentWave", "iapID", "iapPrice", "currentScreen"},
           {Int(currentWave), iapID, iapPrice, GetScreenName(worldScreen)}, p);
}

// Screens are grouped in pairs by number: 2 and 3 give one name, 4 and 5 the next. Unlike the
// source tables, an unlisted value gives "Unknown" and the purchase is still sent.
std::string PurchaseAnalyticEvent::GetScreenName(WorldScreen worldScreen) {
    switch (static_cast<int>(worldScreen)) {
    case 0:
    case 1: return "Main Screen";
    case 2:
    case 3: return "Invation";
    case 4:
    case 5: return "Rebellion";
    default: return "Unknown";
    }
}

// The step is part of the event name and there are no parameters: step 3 sends "TutorialStep_3",
// so each step is an event of its own.
void TutorialAnalyticEvent::Send(int step, AnalyticPlatforms p) { ::Send("TutorialStep_" + Int(step), p); }
void TutorialCompletedAnalyticEvent::Send(AnalyticPlatforms p) { ::Send("TutorialCompleted", p); }
void UpgradeBankAnalyticEvent::Send(int currentWave, int bankLevel, AnalyticPlatforms p) {
    ::Send("upgradeBank", {"currentWave", "bankLevel"}, {Int(currentWave), Int(bankLevel)}, p);
}
void UpgradeHeroAnalyticEvent::Send(int currentWave, const std::string& heroName, int heroLevel, AnalyticPlatforms p) {
    ::Send("upgradeHero", {"currentWave", "heroName", "heroLevel"}, {Int(currentWave), heroName, Int(heroLevel)}, p);
}
void WaveCompletedAnalyticEvent::Send(int wave, AnalyticPlatforms p) { ::Send("waveCompleted", {"lastWave"}, {Int(wave)}, p); }
void WaveFailedAnalyticEvent::Send(int wave, AnalyticPlatforms p) { ::Send("waveFailed", {"currentWave"}, {Int(wave)}, p); }
// Builds one event name per wave, such as "waves12", whereas the neighbouring wave events keep a
// fixed name and send the wave as a parameter.
void WavesAnalyticEvent::Send(int wave, AnalyticPlatforms p) { ::Send("waves" + Int(wave), p); }
void WaveStartedAnalyticEvent::Send(int wave, AnalyticPlatforms p) { ::Send("waveStarted", {"currentWave"}, {Int(wave)}, p); }
void WeeklyChallengeRewardResetEvent::Send(int sealsAmount, AnalyticPlatforms p) {
    ::Send("WeeklyChallenge_Event_Reset", {"seals"}, {Int(sealsAmount)}, p);
}
