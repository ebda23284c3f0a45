/*
 * Callers reach each event class through its own singleton and pass typed arguments to Send. The
 * two free Send functions carry the resulting name, lists and platforms mask on to the manager.
 * The event classes declare no data members, so one Send leaves nothing behind for the next, and
 * the order of sends is up to the callers. Some classes take a range helper from a shared template
 * base; the rest derive from SingletonClass directly.
 */
#pragma once
// Every analytics event the game sends: one class each, a plain singleton with
// one Send. Send turns its arguments into the event's name and parallel lists
// of parameter names and texts and hands them to AnalyticsManager. The names
// and texts are what the analytics backend receives; keep them as they are,
// misspellings included.
//
// Numbers go out as en-US text: ints as digits, floats in the 7-digit general
// form, bools as "True"/"False". A source outside its table is logged and the
// event is dropped.
#include <optional>
#include <string>
#include <vector>

#include "framework/SingletonClass.h"
#include "services/AnalyticsManager.h"
#include "state/GameEnums.h"

namespace analytic_events_detail {
// Hands the event to the manager's instance; dropped when there is none yet.
void Send(const std::string& eventName, AnalyticPlatforms platforms);
// Entry i of names belongs to entry i of values, so both lists need the same length: with 3 names
// and 2 values the platform throws, and the manager logs the error and drops the event. The
// manager copies the lists when it has to hold the event.
void Send(const std::string& eventName, const std::vector<std::string>& names, const std::vector<std::string>& values,
          AnalyticPlatforms platforms);
} // namespace analytic_events_detail

// T is the event class itself, so each event gets a SingletonClass<T> base of its own. With one
// common type in that place, the events would share a single base and lose their separate
// instances.
template <class T>
class GemsAnalyticEvent : public SingletonClass<T> {
public:
    static std::string GetRange(float value);
};

// Has the same shape as GemsAnalyticEvent but answers from GoldRange. GetRange has one signature
// in both, so an event that derives from the wrong base still compiles and gives the other
// currency's ranges.
template <class T>
class GoldAnalyticEvent : public SingletonClass<T> {
public:
    static std::string GetRange(float value);
};

// Must stay above the two template members below: the calls in them don't depend on T, so the
// compiler looks these names up where the templates are defined, not where they are used.
std::string GemsRange(float value);
std::string GoldRange(float value);
template <class T>
std::string GemsAnalyticEvent<T>::GetRange(float value) { return GemsRange(value); }
template <class T>
std::string GoldAnalyticEvent<T>::GetRange(float value) { return GoldRange(value); }

// A platform receives an event when all bits of its identifier are in the mask, so passing another
// mask selects other platforms. Default arguments are filled in at the call, so callers must be
// rebuilt when this value changes.
constexpr AnalyticPlatforms kDefaultPlatform = AnalyticPlatforms::DEFAULT;

// --- advertising ----------------------------------------------------------------------

class AdsInterstitialsImpressionAnalyticEvent : public GemsAnalyticEvent<AdsInterstitialsImpressionAnalyticEvent> {
public:
    enum class Sources : int { INVALID = -1, WAVES = 0, MAP = 1 };
    void Send(Sources source, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class AdsInterstitialsRequestedAnalyticEvent : public GemsAnalyticEvent<AdsInterstitialsRequestedAnalyticEvent> {
public:
    enum class Sources : int { INVALID = -1, WAVES = 0, MAP = 1 };
    void Send(Sources source, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// The class name is given once and serves as both the class and the SingletonClass argument, so
// the two can't drift apart. A change here reaches all four events, and each line but the last
// needs its trailing backslash.
#define ORVANTHE_REWARDED_INTERSTITIAL_EVENT(Class)                                        \
    class Class : public SingletonClass<Class> {                                           \
    public:                                                                                \
        enum class Sources : int { INVALID = -1, WALL_RECOVERY = 0 };                      \
        void Send(Sources source, AnalyticPlatforms analyticPlatforms = kDefaultPlatform); \
    };
ORVANTHE_REWARDED_INTERSTITIAL_EVENT(AdsRewardedInterstitialImpressionAnalyticEvent)
ORVANTHE_REWARDED_INTERSTITIAL_EVENT(AdsRewardedInterstitialOfferedAnalyticEvent)
ORVANTHE_REWARDED_INTERSTITIAL_EVENT(AdsRewardedInterstitialRequestedAnalyticEvent)
ORVANTHE_REWARDED_INTERSTITIAL_EVENT(AdsRewardedInterstitialRewardedAnalyticEvent)
#undef ORVANTHE_REWARDED_INTERSTITIAL_EVENT

#define ORVANTHE_VIDEO_EVENT(Class)                                                        \
    class Class : public GemsAnalyticEvent<Class> {                                        \
    public:                                                                                \
        enum class Sources : int { INVALID = -1, WAVES = 0, BANK = 1, DAMAGE = 2, COLLISEUM = 3 }; \
        void Send(Sources source, AnalyticPlatforms analyticPlatforms = kDefaultPlatform); \
    };
ORVANTHE_VIDEO_EVENT(AdsVideoImpressionAnalyticEvent)
ORVANTHE_VIDEO_EVENT(AdsVideoRequestedAnalyticEvent)
ORVANTHE_VIDEO_EVENT(AdsVideoRewardedAnalyticEvent)
#undef ORVANTHE_VIDEO_EVENT

class AdsVideoOfferedAnalyticEvent : public GemsAnalyticEvent<AdsVideoOfferedAnalyticEvent> {
public:
    // COLLISEUM has no text in this event's table: it is refused.
    enum class Sources : int { INVALID = -1, WAVES = 0, BANK = 1, DAMAGE = 2, COLLISEUM = 3 };
    void Send(Sources source, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// --- one int, one string or nothing ---------------------------------------------------------

class AppShareAnalyticEvent : public SingletonClass<AppShareAnalyticEvent> {
public:
    void Send(int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class BankUnlockedAnalyticsEvent : public SingletonClass<BankUnlockedAnalyticsEvent> {
public:
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class CalendarActiveDayAnalyticEvent : public SingletonClass<CalendarActiveDayAnalyticEvent> {
public:
    void Send(int dayNumber, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class CalendarRewardClaimedAnalyticEvent : public SingletonClass<CalendarRewardClaimedAnalyticEvent> {
public:
    void Send(int dayNumber, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class CardConsumedAnalyticEvent : public SingletonClass<CardConsumedAnalyticEvent> {
public:
    void Send(int wave, const std::string& cardName, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class CardGainedAnalyticEvent : public SingletonClass<CardGainedAnalyticEvent> {
public:
    void Send(int wave, const std::string& cardName, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class CardUpgradedAnalyticEvent : public SingletonClass<CardUpgradedAnalyticEvent> {
public:
    void Send(int wave, const std::string& cardName, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class ColliseumEventStartedAnalyticsEvent : public SingletonClass<ColliseumEventStartedAnalyticsEvent> {
public:
    // Has no INVALID member, and 0 is Started, so a zero-initialised State counts as a real one.
    // In Send, eventName and waveId are neighbouring strings; swapping them compiles.
    enum class State : int { Started = 0, Ended = 1, Completed = 2 };
    // The event name comes from remote configuration: it is taken as literal
    // text (a doubled brace becomes one), never as a pattern.
    void Send(State state, const std::string& eventName, const std::string& waveId,
              AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class ColliseumSkinChangedAnalyticEvent : public SingletonClass<ColliseumSkinChangedAnalyticEvent> {
public:
    void Send(const std::string& skinId, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class ColliseumUnlockedAnalyticEvent : public SingletonClass<ColliseumUnlockedAnalyticEvent> {
public:
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// The faction comes from EnemyPrefsController::FactionSelected.
class ConquerCompletedAnalyticEvent : public SingletonClass<ConquerCompletedAnalyticEvent> {
public:
    void Send(const std::string& cityStrength, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class ConquerFailedAnalyticEvent : public SingletonClass<ConquerFailedAnalyticEvent> {
public:
    // Takes two numbers where the started and completed events take cityStrength. colony comes
    // before wave, and both are ints, so the compiler won't notice a swap.
    void Send(int colony, int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class ConquerStartedAnalyticEvent : public SingletonClass<ConquerStartedAnalyticEvent> {
public:
    void Send(const std::string& cityStrength, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DailyMissionCompletedAnalyticEvent : public SingletonClass<DailyMissionCompletedAnalyticEvent> {
public:
    void Send(const std::string& missionCompleted, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DailyMissionCompletedPerDayAnalyticEvent : public SingletonClass<DailyMissionCompletedPerDayAnalyticEvent> {
public:
    void Send(int missionsCompleted, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DailyMissionWeeklyRewardAnalyticEvent : public SingletonClass<DailyMissionWeeklyRewardAnalyticEvent> {
public:
    void Send(int totalDays, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DefenseCompletedAnalyticEvent : public SingletonClass<DefenseCompletedAnalyticEvent> {
public:
    void Send(const std::string& cityStrength, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DefenseFailedAnalyticEvent : public SingletonClass<DefenseFailedAnalyticEvent> {
public:
    void Send(int difficulty, int colony, int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class DefenseStartedAnalyticEvent : public SingletonClass<DefenseStartedAnalyticEvent> {
public:
    void Send(const std::string& cityStrength, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// --- currencies -------------------------------------------------------------------------

class EarnedGemsAnalyticEvent : public GemsAnalyticEvent<EarnedGemsAnalyticEvent> {
public:
    // The table also holds 4 "Buy Potion Pack" and 5 "Buy Card Pack".
    enum class Sources : int { INVALID = -1, IAP = 0, WAVES = 1, DAILY_GIFT = 2, DEFENDING_COLONY = 3 };
    // Table entries 4 and 5 have no enumerator, so a caller reaches them only through a cast from
    // int, which the enum's fixed int type makes well defined. The float is named gold here too,
    // though the inherited GetRange uses GemsRange.
    void Send(Sources source, int currentWave, float gold, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class EarnedGoldAnalyticEvent : public GoldAnalyticEvent<EarnedGoldAnalyticEvent> {
public:
    // There is no INVALID here: 0 is COLONY, so a zero-initialised source can't be told from a
    // real colony one.
    enum class EarnSources : int { COLONY = 0, WAVE = 1, AD = 2, RATE = 3, BANK = 4 };
    void Send(EarnSources source, int currentWave, float gold, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class SpentGemsAnalyticEvent : public GemsAnalyticEvent<SpentGemsAnalyticEvent> {
public:
    // The ids are optional so that 0 can be told from no id. They are matched by position: a
    // mercenary purchase passes std::nullopt first, as in Send(SpentSources::MERCENARY, 12, 50.0f,
    // std::nullopt, 7), since a lone fourth argument of 7 would be taken as heroId.
    enum class SpentSources : int {
        INVALID = -1, BUY_HERO = 0, MERCENARY = 1, UPGRADE_BANK = 2, RESET_ABILITIES = 3, POTIONS_PACK = 4, CARDS_PACK = 5
    };
    // With a hero id, BUY_HERO goes out as "Hero_<id>"; with a mercenary id,
    // MERCENARY as "Mercenary_<id>".
    void Send(SpentSources source, int currentWave, float gold, std::optional<int> heroId = std::nullopt,
              std::optional<int> mercenaryId = std::nullopt, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class SpentGoldAnalyticEvent : public GoldAnalyticEvent<SpentGoldAnalyticEvent> {
public:
    // Not interchangeable with SpentGemsAnalyticEvent::SpentSources: 0 is BUY_WALLS here and
    // BUY_HERO there. A new source also needs a text in the table, or its events are dropped.
    enum class SpentSources : int {
        INVALID = -1, BUY_WALLS = 0, BUY_ARCHERS = 1, BUY_TOWERS = 2, BUY_CATAPULTS = 3, BUY_TOWER_BIG = 4,
        BUY_TOWER_SMALL = 5, BUY_CATAPULT_BIG = 6, BUY_CATAPULT_SMALL = 7, BUY_MELEE_SOLDIER = 8, BUY_LANCERS = 9,
        BUY_RANGED_SOLDIER = 10, BUY_CAVALRY = 11, BUY_SIEGE = 12, INVADE = 13, UPGRADE_COLONY = 14, UPGRADE_UNITS = 15
    };
    void Send(SpentSources source, int currentWave, float gold, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// --- game flow ----------------------------------------------------------------------------

class FirstLoadingAnalyticEvent : public SingletonClass<FirstLoadingAnalyticEvent> {
public:
    // While the manager exists but hasn't started, the event waits in the manager's queue. With no
    // manager instance it is lost, so the manager has to exist before this is sent.
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GameDataResetAnalyticEvent : public SingletonClass<GameDataResetAnalyticEvent> {
public:
    // vipUser is an int, so it goes out as digits and not as "True" or "False". A bool argument
    // converts silently: true becomes 1 and is sent as "1".
    void Send(int wave, int vipUser, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GameStartedAnalyticEvent : public SingletonClass<GameStartedAnalyticEvent> {
public:
    // playerSoft keeps seven significant digits, so 12345678 goes out rounded to the value
    // 12345680. playerHard is an int: a fractional argument is cut, 99.9 becoming 99. The last
    // three ints are told apart by position only.
    void Send(float playerSoft, int playerHard, int currentWave, int conqueredCities, int bankLevel,
              AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GdprAcceptedAnalyticEvent : public SingletonClass<GdprAcceptedAnalyticEvent> {
public:
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GdprRequestAnalyticEvent : public SingletonClass<GdprRequestAnalyticEvent> {
public:
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GeneralLevelUpAnalyticEvent : public SingletonClass<GeneralLevelUpAnalyticEvent> {
public:
    // playerLevel comes before wave here, while the next events start with the wave. Both are
    // ints, so a swap compiles and sends wrong data.
    void Send(int playerLevel, int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class GeneralPointsSpentAnalyticEvent : public SingletonClass<GeneralPointsSpentAnalyticEvent> {
public:
    void Send(int wave, const std::string& abilityName, int abilityCost,
              AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class OfferPackPopupOpenedAnalyticEvent : public SingletonClass<OfferPackPopupOpenedAnalyticEvent> {
public:
    void Send(int wave, const std::string& iapId, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class PurchaseAnalyticEvent : public SingletonClass<PurchaseAnalyticEvent> {
public:
    // iapPrice comes as ready text, so its format is the caller's choice. iapID and iapPrice are
    // neighbouring strings that can be swapped unnoticed.
    void Send(int currentWave, const std::string& iapID, const std::string& iapPrice, WorldScreen worldScreen,
              AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
    static std::string GetScreenName(WorldScreen worldScreen);
};

class TutorialAnalyticEvent : public SingletonClass<TutorialAnalyticEvent> {
public:
    void Send(int step, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class TutorialCompletedAnalyticEvent : public SingletonClass<TutorialCompletedAnalyticEvent> {
public:
    void Send(AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class UpgradeBankAnalyticEvent : public SingletonClass<UpgradeBankAnalyticEvent> {
public:
    void Send(int currentWave, int bankLevel, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class UpgradeHeroAnalyticEvent : public SingletonClass<UpgradeHeroAnalyticEvent> {
public:
    void Send(int currentWave, const std::string& heroName, int heroLevel,
              AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class WaveCompletedAnalyticEvent : public SingletonClass<WaveCompletedAnalyticEvent> {
public:
    void Send(int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

// The started, completed and failed events aren't linked: nothing here remembers a started wave,
// so the caller has to send the matching end itself.
class WaveFailedAnalyticEvent : public SingletonClass<WaveFailedAnalyticEvent> {
public:
    void Send(int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class WavesAnalyticEvent : public SingletonClass<WavesAnalyticEvent> {
public:
    void Send(int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class WaveStartedAnalyticEvent : public SingletonClass<WaveStartedAnalyticEvent> {
public:
    void Send(int wave, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};

class WeeklyChallengeRewardResetEvent : public SingletonClass<WeeklyChallengeRewardResetEvent> {
public:
    void Send(int sealsAmount, AnalyticPlatforms analyticPlatforms = kDefaultPlatform);
};
