/*
 * Runs the set of daily missions: restores or draws it, saves its progress and replaces it when
 * the day timer ends. Initialize loads the stored record and the configuration, then lets the
 * timer decide between keeping the stored set and drawing another. _currentMissions holds the live
 * missions, while _missionsSaveData is the copy that gets written, so progress reaches storage
 * only when one is copied into the other. Listeners hear of a new set through OnMissionsRerolled,
 * after it is in place.
 */
#include "liveops/MissionsManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/Randomizer.h"
#include "framework/TarvelTimeManager.h"
#include "liveops/CalendarManager.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::PlayerPrefs;

void MissionsManager::Awake() {
    // A second manager destroys itself before it makes a timer, so the first one keeps the
    // instance.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<MissionsManager>(this);
    if (!_missionsTimer) {
        TarvelTimerConfiguration day;
        day.time = kMissionDaySeconds;
        day.countdown = true;
        _missionsTimer = std::make_shared<TarvelTimer>(day, kTimerKey, true);
    }
}

void MissionsManager::Start() {
    const auto& steps = PlayerSaveController::tutorialSteps;
    // Before the last tutorial step is done, nothing is loaded or drawn from here.
    if (steps.back()) Initialize();
}

void MissionsManager::OnDestroy() {
    // The timer is shared and can outlive this component, so the handler added in
    // TryInitializeTimers has to come off. A duplicate rejected in Awake has no timer of its own.
    if (_missionsTimer) _missionsTimer->onFinish.RemoveCallback(engine::Bind(this, &MissionsManager::TimerEnded), true);
    // Quitting keeps the stored record as it is: only the listening stops.
    for (auto& m : _currentMissions) m->StopListening();
    _currentMissions.clear();
    // A destroyed duplicate must not clear the instance that belongs to the surviving manager.
    if (!_instance || _instance.get() == this) _instance.reset();
}

void MissionsManager::ResetForTests() {
    _instance.reset();
    OnMissionsRerolled.RemoveAllCallbacks();
    GiveTheList.RemoveAllCallbacks();
    BaseMission::OnMissionCompleted.RemoveAllCallbacks();
    BaseMission::OnObjectiveUpdated.RemoveAllCallbacks();
}

void MissionsManager::Initialize() {
    // A second start in one run would restore the stored missions on top of
    // the current ones.
    if (_initialized) {
        LogHelper::LogWarning("Missions manager already initialized");
        return;
    }
    _initialized = true;
    // The record and the configuration both have to be in place before TryInitializeTimers,
    // because TryGetMissions builds missions from the stored ids by looking them up in the
    // configuration.
    LoadMissionsSaveFile();
    const std::string& json = ConfigPrefsController::missionsConfigJson;
    if (json.empty()) {
        LogHelper::LogError("Mission - LOAD ERROR");
    } else if (auto parsed = MissionsConfigModel::FromJson(json)) {
        _missions = std::move(*parsed);
    } else {
        LogHelper::LogError("Mission - LOAD ERROR: the configuration does not parse");
    }
    TryInitializeTimers();
    // Checked only after the timers have settled the set; before that _currentMissions is empty
    // and no reward could be found.
    if (MissionRewardAvailable() && CalendarManager::Instance()) CalendarManager::OnRewardClaimeable.Dispatch();
    GiveTheList.Dispatch();
}

void MissionsManager::LoadMissionsSaveFile() {
    _missionsSaveData = _missionsSaveManager.LoadMissionsData();
    if (!_missionsSaveData) {
        // The empty record fails the size check in TryGetMissions, so a first start leads to a
        // draw.
        _missionsSaveData = MissionsSaveData{};
        _missionsSaveManager.SaveMissionsData(*_missionsSaveData);
    }
}

void MissionsManager::TryInitializeTimers() {
    TarvelTimeManager* time = TarvelTimeManager::Instance();
    if (!time || !time->AddExistingTimer(_missionsTimer)) {
        if (!time) _missionsTimer->Init();
    }
    // The day ran out before this start: the stored missions are not restored, a new set is drawn
    // and the timer starts over.
    if (_missionsTimer->finished()) {
        _timedoutOffSession = true;
        TimerEnded();
    } else if (!TryGetMissions()) {
        RerollMissions();
    }
    const auto handler = engine::Bind(this, &MissionsManager::TimerEnded);
    // Initialize runs this after any off-session expiry has been handled by the direct call above.
    // The check keeps the handler from being added twice, which would reroll twice for one expiry.
    if (!_missionsTimer->onFinish.HasCallback(handler)) _missionsTimer->onFinish.AddCallback(handler);
}

void MissionsManager::TimerEnded() {
    RerollMissions();
    _missionsTimer->Restart();
}

void MissionsManager::ResetTimers() {
    if (_missionsTimer) _missionsTimer->Restart();
}

std::string MissionsManager::GetTimeRemaining() const {
    return TarvelTimeUtils::GetFormattedSecondsAsClock(GetTimerCurrentValue());
}

bool MissionsManager::TryGetMissions() {
    // Only a full set is restored. A record with 2 entries is refused, and the caller draws a new
    // set in its place.
    if (!_missionsSaveData || _missionsSaveData->CurrentMissions.size() != static_cast<size_t>(MaxAmountOfMissions))
        return false;
    for (const MissionProgress& saved : _missionsSaveData->CurrentMissions) {
        std::unique_ptr<BaseMission> mission = GetMissionFromID(saved.MissionID);
        if (!mission) {
            LogHelper::LogError("Mission Cannot be loaded with ID (" + saved.MissionID + ")");
            continue;
        }
        // Progress and the claimed flag go in before Initialize starts the mission. The stored
        // MissionCompleted is not read back; completion is asked of the mission itself.
        mission->missionProgress = saved.MissionProgression;
        mission->isClaimed = saved.MissionClaimed;
        mission->Initialize();
        _currentMissions.push_back(std::move(mission));
    }
    return true;
}

bool MissionsManager::MissionRewardAvailable() const {
    // A claimed mission stays in the list until the next reroll, so completion alone does not mean
    // a reward is waiting.
    return std::any_of(_currentMissions.begin(), _currentMissions.end(),
                       [](const auto& m) { return m->IsMissionCompleted() && !m->IsClaimed(); });
}

void MissionsManager::RerollMissions() {
    // Clears the stored start wave of each outgoing mission while the list still holds their ids.
    for (const auto& m : _currentMissions) PlayerPrefs::SetInt(BaseMission::StartWaveKey(m->MissionId), -1);
    PlayerPrefs::Save();
    int completed = 0;
    for (const auto& m : _currentMissions) {
        // Counted before the progress is set to zero below, as the analytics event at the end
        // reports how many of the old set were completed.
        if (m->IsMissionCompleted()) ++completed;
        m->isClaimed = false;
        // The model in the configuration is shared by later missions made from it, so start wave
        // and progress are reset here; otherwise a mission drawn again could begin with the old
        // day's values.
        m->InitialWave(-1);
        m->UpdateProgress(0, false);
        m->DeInit();
    }
    _currentMissions.clear();
    if (_missionsSaveData) _missionsSaveData->CurrentMissions.clear();
    PopulateRandomMissions();
    // Stored before the signal goes out, so listeners find the live set and the record in
    // agreement. If nothing could be drawn, the stored set is empty and the next start tries
    // again.
    if (_missionsSaveData) StoreCurrentSet();
    OnMissionsRerolled.Dispatch();
    DailyMissionCompletedPerDayAnalyticEvent::Instance()->Send(completed);
}

bool MissionsManager::RerollMisionsCheat(const std::string& missionID) {
    std::unique_ptr<BaseMission> mission = GetMissionFromID(missionID);
    // An unknown id leaves the stored set alone: emptying it would lose the
    // day's progress at the next start.
    if (!mission) {
        LogHelper::LogError("Mission - Reroll Error");
        return false;
    }
    // Two rows with one id would share a model and write their progress into the same place.
    const bool current = std::any_of(_currentMissions.begin(), _currentMissions.end(),
                                     [&](const auto& m) { return m->MissionId == missionID; });
    if (current) {
        LogHelper::LogWarning("Mission (" + missionID + ") is already a current mission");
        return false;
    }
    // Only the front row is replaced: A, B, C with the id of D becomes D, B, C. With an empty list
    // the mission is simply added.
    if (!_currentMissions.empty()) {
        BaseMission& first = *_currentMissions.front();
        PlayerPrefs::SetInt(BaseMission::StartWaveKey(first.MissionId), -1);
        first.UpdateProgress(0, false);
        first.DeInit();
        _currentMissions.erase(_currentMissions.begin());
    }
    // Started like a drawn mission, so the row has its id, objective and signal.
    mission->Initialize();
    _currentMissions.insert(_currentMissions.begin(), std::move(mission));
    // StoreCurrentSet dereferences the record, so one has to exist first.
    if (!_missionsSaveData) _missionsSaveData = MissionsSaveData{};
    StoreCurrentSet();
    OnMissionsRerolled.Dispatch();
    return true;
}

// Rebuilds the stored list from the live one, so ids that have left the set disappear from it.
// SaveMissionsProgress_Instant, by contrast, only updates entries already there.
void MissionsManager::StoreCurrentSet() {
    _missionsSaveData->CurrentMissions.clear();
    for (const auto& m : _currentMissions)
        _missionsSaveData->CurrentMissions.push_back({m->MissionId, m->missionProgress, m->IsMissionCompleted(), m->IsClaimed()});
    _missionsSaveManager.SaveMissionsData(*_missionsSaveData);
}

std::shared_ptr<MissionModel> MissionsManager::Draw(const std::vector<std::shared_ptr<MissionModel>>& pool) const {
    return Randomizer::GetRandomItem(pool, [](const std::shared_ptr<MissionModel>& m) { return m->missionWeight; });
}

void MissionsManager::PopulateRandomMissions() {
    // Only entries that can become a mission take part: a weight of 0, a kind
    // without a class or a misspelt kind would otherwise stall the draw.
    std::vector<std::shared_ptr<MissionModel>> pool;
    for (const auto& entry : _missions.missions) {
        if (entry->missionWeight <= 0) continue;
        const auto kind = GetMissionTypeFromModel(*entry);
        // The mission made here is only a probe, tested for null and dropped at once, so it needs
        // no model.
        if (kind && MakeMissionOfKind(*kind, nullptr)) pool.push_back(entry);
    }
    // The first row accepts recurrent entries only, so a pool without one is given up before any
    // row is filled.
    if (pool.empty() || std::none_of(pool.begin(), pool.end(), [](const auto& m) { return m->isRecurrent; })) {
        LogHelper::LogError(std::string(Randomizer::kNoWeightsMessage) + ": no daily missions can be drawn");
        return;
    }
    try {
        // First row: draws from the whole pool and passes over entries that are not recurrent, so
        // weights still decide among the recurrent ones.
        for (int draw = 0; draw < kMaxDrawsPerRow; ++draw) {
            auto entry = Draw(pool);
            if (!entry->isRecurrent) continue;
            auto mission = CreateMissionFromModel(entry);
            mission->Initialize();
            _currentMissions.push_back(std::move(mission));
            break;
        }
        // The remaining rows take recurrent and other entries alike. Row 0 was handled above, so
        // this starts at 1.
        for (int row = 1; row < MaxAmountOfMissions; ++row) {
            for (int draw = 0; draw < kMaxDrawsPerRow; ++draw) {
                auto entry = Draw(pool);
                auto mission = CreateMissionFromModel(entry);
                mission->Initialize();
                // An id may fill only one row. With just two usable ids, the last row spends its
                // 100 draws and stays empty.
                const bool unique = std::none_of(_currentMissions.begin(), _currentMissions.end(),
                                                 [&](const auto& m) { return m->MissionId == mission->MissionId; });
                if (mission->CanBeSelected() && unique) {
                    _currentMissions.push_back(std::move(mission));
                    break;
                }
                // The candidate was started before the checks, so a rejected one has to be shut
                // down before it is dropped.
                mission->DeInit();
            }
        }
    } catch (const std::exception& e) {
        // Rows filled before the exception stay in the list; the count below then reports the
        // shortfall.
        LogHelper::LogError(std::string("Mission draw failed: ") + e.what());
    }
    if (static_cast<int>(_currentMissions.size()) < MaxAmountOfMissions)
        LogHelper::LogWarning("Missions drawn: " + std::to_string(_currentMissions.size()) + " of " +
                              std::to_string(MaxAmountOfMissions));
    LogHelper::Log("Missions Manager initialized");
}

std::optional<MissionType> MissionsManager::GetMissionTypeFromModel(const MissionModel& model) {
    const std::string& id = model.missionId;
    // The kind is everything before the last underscore: "kill_enemies_3" splits at index 12 and
    // gives KILL_ENEMIES. An id with no underscore, or with its only one in front such as "_5",
    // gives DEFAULT, which CreateMissionFromModel refuses.
    const size_t last = id.rfind('_');
    if (last == std::string::npos || last == 0) return MissionType::DEFAULT;
    std::string kind = id.substr(0, last);
    // toupper is undefined for negative values, hence the unsigned char parameter.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (auto type = MissionTypeFromName(kind)) return type;
    LogHelper::LogError("Mission kind \"" + kind + "\" names no mission type");
    return std::nullopt;
}

std::unique_ptr<BaseMission> MissionsManager::CreateMissionFromModel(const std::shared_ptr<MissionModel>& model) {
    const auto kind = GetMissionTypeFromModel(*model);
    if (!kind) return nullptr;
    if (*kind == MissionType::DEFAULT) {
        LogHelper::LogError("Mission " + model->missionId + " has no mission kind");
        return nullptr;
    }
    return MakeMissionOfKind(*kind, model);
}

std::unique_ptr<BaseMission> MissionsManager::GetMissionFromID(const std::string& missionID) const {
    // The first entry with the id wins. Each call makes a new mission object around the shared
    // model, so the result is not the live mission; TryGetCurrentMissionByID gives that.
    for (const auto& entry : _missions.missions)
        if (entry->missionId == missionID) return CreateMissionFromModel(entry);
    return nullptr;
}

BaseMission* MissionsManager::TryGetCurrentMissionByID(const std::string& missionID) const {
    for (const auto& m : _currentMissions)
        if (m->MissionId == missionID) return m.get();
    LogHelper::LogWarning("Mission with ID (" + missionID + ") is not in current Missions list");
    return nullptr;
}

void MissionsManager::SaveMissionsProgress_Instant(const std::function<void()>& payment) {
    if (!_missionsSaveData) _missionsSaveData = MissionsSaveData{};
    for (const auto& m : _currentMissions)
        for (MissionProgress& saved : _missionsSaveData->CurrentMissions)
            if (saved.MissionID == m->MissionId) {
                saved.MissionProgression = m->missionProgress;
                saved.MissionCompleted = m->IsMissionCompleted();
                saved.MissionClaimed = m->IsClaimed();
                break;
            }
    // Not flushed yet: the claimed flags and whatever the payment puts into PlayerPrefs then go
    // out in the same flush, not one without the other.
    _missionsSaveManager.SaveMissionsData(*_missionsSaveData, false);
    if (payment) payment();
    PlayerPrefs::Save();
}

void MissionsManager::SaveMissionsData() {
    // Writes the record as it stands; live progress not yet copied into it is not included.
    if (_missionsSaveData) _missionsSaveManager.SaveMissionsData(*_missionsSaveData);
}
