/*
 * Builds a queue of cohorts with release times and spawns them as the wave clock runs down.
 * StartWave fills it for a home wave, while SetWaveDravikan and SetWaveBarbarian fill it for map
 * battles and spawn at once whatever is due at the start; StartWaveDravikan only starts the clock.
 * Each entry is spread over seven parallel vectors that share an index, and its time is the
 * clock's remaining seconds at release. Advance looks only at the front entry, so entries must be
 * queued from the highest time to the lowest. The spawning itself is left to UpgradesController.
 */
#include "battle/WaveController.h"

#include <algorithm>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIWaveController.h"
#include "battle/UpgradesController.h"
#include "battle/Cohort.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "framework/TarvelInjector.h"
#include "map/WaveDravikan.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

namespace {
constexpr int kLegionSlots = 6;
constexpr int kArmySlots = 18;

bool MapBattleScreen(WorldScreen s) { return s == WorldScreen::Attack || s == WorldScreen::AttackStarted; }

// The legion release time of an invasion or colony slot.
float LegionTime(int slot) {
    // Slots 0 to 5 take t[2], 6 to 11 take t[1] and 12 to 17 take t[0]. Since only the front of
    // the queue is checked, t[2] has to be the largest for the legions to leave in slot order.
    const auto& t = ConfigPrefsController::waveDravikanEachTime;
    return slot < kLegionSlots ? t[2] : slot < 2 * kLegionSlots ? t[1] : t[0];
}
} // namespace

void WaveController::Awake() {
    TakeCompanions();
    TarvelInjector::the().SetObject<WaveController>(this);
}

void WaveController::OnDestroy() {
    if (TarvelInjector::the().InjectInstance<WaveController>() == this)
        TarvelInjector::the().RemoveObject<WaveController>(false);
}

void WaveController::TakeCompanions() {
    if (!upgradesController) upgradesController = GetComponent<UpgradesController>();
    if (!uiWaveController) uiWaveController = GetComponent<UIWaveController>();
    if (!tutorialController) tutorialController = GetComponent<TutorialController>();
}

void WaveController::Update() {
    if (isWavePlaying) Advance(engine::Time::deltaTime());
}

int WaveController::WaveTypeOf(int wave) {
    if (wave < 5) return kWaveHorde;
    // Elephants are tested before armies, so a wave that is a multiple of both periods is an
    // elephant wave: with periods 10 and 5, wave 20 brings elephants and wave 15 an army. A period
    // of zero turns its kind off and avoids a division by zero.
    if (ConfigPrefsController::waveElephantPerWave > 0 && wave % ConfigPrefsController::waveElephantPerWave == 0)
        return kWaveElephants;
    if (ConfigPrefsController::waveArmyPerWave > 0 && wave % ConfigPrefsController::waveArmyPerWave == 0)
        return kWaveArmy;
    return kWaveHorde;
}

bool WaveController::WaveHasRam(int wave) {
    return WaveTypeOf(wave) == kWaveArmy && ConfigPrefsController::waveSiegePerWave > 0 &&
           wave % ConfigPrefsController::waveSiegePerWave == 0;
}

void WaveController::ClearQueue() {
    waveCohortTime.clear();
    waveCohortFaction.clear();
    waveCohortSize.clear();
    waveCohortType.clear();
    waveCohortPosition.clear();
    waveCohortLevel.clear();
    waveCohortIsHero.clear();
}

// Entries are added only here, so the seven vectors keep equal lengths; a new field must also be
// handled in ClearQueue, RemoveUnitAtIndex and the horde's reordering.
void WaveController::AddEntry(float time, Faction faction, int size, int type, int lane, int level, bool isHero) {
    waveCohortTime.push_back(time);
    waveCohortFaction.push_back(faction);
    waveCohortSize.push_back(size);
    waveCohortType.push_back(type);
    waveCohortPosition.push_back(lane);
    waveCohortLevel.push_back(level);
    waveCohortIsHero.push_back(isHero);
}

void WaveController::RemoveUnitAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(waveCohortFaction.size())) return;
    const auto at = static_cast<size_t>(index);
    waveCohortTime.erase(waveCohortTime.begin() + static_cast<long>(at));
    waveCohortFaction.erase(waveCohortFaction.begin() + static_cast<long>(at));
    waveCohortSize.erase(waveCohortSize.begin() + static_cast<long>(at));
    waveCohortType.erase(waveCohortType.begin() + static_cast<long>(at));
    waveCohortPosition.erase(waveCohortPosition.begin() + static_cast<long>(at));
    waveCohortLevel.erase(waveCohortLevel.begin() + static_cast<long>(at));
    waveCohortIsHero.erase(waveCohortIsHero.begin() + static_cast<long>(at));
}

// --- home waves ------------------------------------------------------------------

void WaveController::StartWave() {
    TakeCompanions();
    const int w = PlayerSaveController::playerWave();
    const int type = WaveTypeOf(w);
    amountSoldiers = ConfigPrefsController::GetUnitsBarbarianAmount(w, type);
    ClearQueue();
    auto* bar = uiWaveController.get();
    if (type == kWaveElephants) {
        CreateWaveElephants(w);
        if (bar) bar->UpdateTopBar(BarType::Elephants, Faction::Carthaginian, {}, {}, {});
    } else if (type == kWaveArmy) {
        const bool ram = WaveHasRam(w);
        CreateWaveArmy(w, false, ram);
        if (bar) {
            const auto l = GetArmyUnitsTypes();
            // Lines that got no soldiers make the list shorter, and the missing places are shown
            // as Archer. The ram is queued last, so after six filled lines with distinct times its
            // type is at index 6.
            auto at = [&](size_t i) { return i < l.size() ? l[i] : UnitType::Archer; };
            std::vector<UnitType> c{at(4), at(5)};
            if (ram) c.push_back(at(6));
            bar->UpdateTopBar(BarType::Army, QueueEmpty() ? Faction::Italian : waveCohortFaction.front(),
                              {at(0), at(1)}, {at(2), at(3)}, c);
        }
    } else {
        CreateWaveArmy(w, true, false);
        if (bar) {
            const auto t = GetWaveUnitTypes();
            bar->UpdateTopBar(BarType::Horde, QueueEmpty() ? Faction::Italian : waveCohortFaction.front(),
                              {t[0], t[1]}, {}, {});
        }
    }
    isWavePlaying = true;
}

void WaveController::CreateWaveElephants(int wave) {
    const int n = amountSoldiers;
    // With three elephants the clock starts at 38 and they are due at 38, 26 and 14: the first
    // leaves on the first step, the others follow twelve seconds apart, and fourteen seconds
    // remain after the last.
    const float total = 12.0f * static_cast<float>(n) + 2.0f;
    waveTime = waveTimeActual = total;
    int budget = ConfigPrefsController::waveElephantPerWave > 0 ? wave / ConfigPrefsController::waveElephantPerWave : 0;
    for (int i = 0; i < n; ++i) {
        int level = 0;
        // A level 1 elephant costs 4 and a level 0 one costs 1. A budget of 9 over three elephants
        // gives levels 1, 1 and 0, leaving 5, 1 and 0; once it falls below 4, the rest stay at
        // level 0.
        if (budget > 3) {
            level = 1;
            budget -= 4;
        } else {
            budget -= 1;
        }
        AddEntry(total - 12.0f * static_cast<float>(i), Faction::Carthaginian, 1, static_cast<int>(UnitType::Siege), i % 3,
                 level, true);
    }
}

void WaveController::CreateWaveArmy(int wave, bool isHorde, bool spawnBoss) {
    const Faction faction = ConfigPrefsController::GetFaction(wave);
    auto& rng = engine::Random::Gameplay();

    // Six unit types; the early tutorial knows only archers and spears.
    static constexpr UnitType kAll[4] = {UnitType::Archer, UnitType::Mounted, UnitType::Spear, UnitType::Sword};
    const bool allKinds = TutorialController::CurrentStep() > 10;
    std::array<UnitType, 6> drawn{};
    for (auto& t : drawn) {
        const int r = rng.Range(0, 4);
        t = allKinds ? kAll[r] : (r < 2 ? UnitType::Archer : UnitType::Spear);
    }
    for (size_t p = 0; p < 6; p += 2)
        while (drawn[p] == drawn[p + 1]) drawn[p] = kAll[rng.Range(0, 4)];

    // Three mini-waves of two lines of three cohorts, at most eight soldiers each.
    const float perMini = static_cast<float>(amountSoldiers) / 3.0f;
    float miniRemainder = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float mini = perMini;
        if (miniRemainder > 0.0f) mini += miniRemainder;
        const float halfLine = mini / 2.0f;
        float lineRemainder = 0.0f;
        for (int j = 0; j < 2; ++j) {
            float line = halfLine;
            if (j == 1 && lineRemainder > 0.0f) line += lineRemainder;
            const float thirdBase = line / 3.0f;
            float thirdRemainder = 0.0f;
            for (int k = 0; k < 3; ++k) {
                float third = thirdBase;
                // The small addition keeps shares that should sum to a whole number from ending
                // just below it through rounding, which would hold back a soldier.
                if (thirdRemainder > 0.0f) third += thirdRemainder + 0.0001f;
                if (third >= 1.0f) {
                    // What exceeds eight stays in third and is carried on like a fraction;
                    // anything still left after the last line is not spawned, so the limit is 18
                    // cohorts of 8, or 144 soldiers.
                    const int f = std::min(engine::FloatToInt(third), 8);
                    const float ff = static_cast<float>(f);
                    third -= ff;
                    line -= ff;
                    mini -= ff;
                    const UnitType type = isHorde ? drawn[static_cast<size_t>(rng.Range(0, 2))]
                                                  : drawn[static_cast<size_t>(2 * i + j)];
                    AddEntry(timeMiniWaves[static_cast<size_t>(i)] - timeSeparationLines * static_cast<float>(j), faction,
                             f, static_cast<int>(type), k, 0, false);
                }
                thirdRemainder = third;
            }
            lineRemainder = line;
        }
        miniRemainder = mini;
    }

    // Some entries become level 1 as the era goes on.
    const int n = static_cast<int>(waveCohortFaction.size());
    if (n > 0) {
        const int c = GetAdvancedSoldiersCount(wave, n, faction);
        for (int t = 0; t < c; ++t) {
            // Each pass starts after a random entry and walks round the queue to the first one not
            // yet level 1. It therefore promotes a different entry each time, and c never exceeds
            // n, so every pass finds one.
            const int e = rng.Range(0, n);
            for (int k = 1; k <= n; ++k) {
                const auto idx = static_cast<size_t>((e + k) % n);
                if (waveCohortLevel[idx] != 1) {
                    waveCohortLevel[idx] = 1;
                    break;
                }
            }
        }
    }

    // The boss is added after the promotions, so it is neither counted nor raised by them; its
    // level comes from the faction's number alone.
    if (spawnBoss)
        AddEntry(timeSpawnBoss, faction, 1, static_cast<int>(UnitType::Siege), 0, static_cast<int>(faction) - 1, false);

    if (!isHorde) {
        // The clock starts timeComplement seconds above the first mini-wave's time, and that is
        // the wait before its first line appears.
        waveTime = waveTimeActual = timeMiniWaves[0] + timeComplement;
        return;
    }

    // A horde: the cohorts in random order, one every few seconds, the last at 0.
    std::vector<int> order(waveCohortFaction.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    order = Shuffle(std::move(order));
    // The copies are the source of the reordering, because writing in place would overwrite
    // entries not yet read. The hero flags can stay where they are, since this method adds every
    // entry with false.
    const auto factions = waveCohortFaction;
    const auto sizes = waveCohortSize;
    const auto types = waveCohortType;
    const auto levels = waveCohortLevel;
    const int count = static_cast<int>(order.size());
    const float duration = timeWaveDurationPerCohort * static_cast<float>(count);
    waveTime = waveTimeActual = duration;
    for (int k = 1; k <= count; ++k) {
        const auto dst = static_cast<size_t>(k - 1);
        const auto src = static_cast<size_t>(order[dst]);
        waveCohortFaction[dst] = factions[src];
        waveCohortSize[dst] = sizes[src];
        waveCohortType[dst] = types[src];
        waveCohortLevel[dst] = levels[src];
        // For four cohorts the due times are 3, 2, 1 and 0 times timeWaveDurationPerCohort, so the
        // first waits one interval. Times and lanes follow the new position, which keeps the queue
        // in falling order after the shuffle.
        waveCohortTime[dst] = duration - static_cast<float>(k) * duration / static_cast<float>(count);
        waveCohortPosition[dst] = (k - 1) % 3;
    }
}

int WaveController::GetAdvancedSoldiersCount(int wave, int soldiers, Faction faction) {
    int previous = 0, end = 0;
    switch (faction) {
        case Faction::Italian: previous = 0; end = ConfigPrefsController::ITALIAN_WAVE_END; break;
        case Faction::Gallic:
            previous = ConfigPrefsController::ITALIAN_WAVE_END;
            end = ConfigPrefsController::GALLIC_WAVE_END;
            break;
        case Faction::Iberian:
            previous = ConfigPrefsController::GALLIC_WAVE_END;
            end = ConfigPrefsController::IBERIAN_WAVE_END;
            break;
        case Faction::Carthaginian:
            previous = ConfigPrefsController::IBERIAN_WAVE_END;
            end = ConfigPrefsController::CARTHAGINIAN_WAVE_END;
            break;
        default: return 0;
    }
    const int f = static_cast<int>(faction);
    // The share of level 1 entries rises in a straight line from wave previous + 25f to wave end -
    // 5f. With previous 100, end 200 and f 1, it runs from wave 125 to 195; wave 160 gives 35 / 70
    // = 0.5, and half of 9 entries, 4.5, becomes 4.
    const float span = static_cast<float>(end - previous - 30 * f);
    if (span <= 0.0f) return 0;
    float x = static_cast<float>(wave - previous - 25 * f) / span;
    x = std::clamp(x, 0.0f, 1.0f);
    // Halves go to the even neighbour.
    return engine::FloatToInt(std::nearbyint(x * static_cast<float>(soldiers)));
}

std::array<UnitType, 2> WaveController::GetWaveUnitTypes() const {
    std::array<UnitType, 2> out{UnitType::Archer, UnitType::Archer};
    if (waveCohortType.empty()) return out;
    out[0] = static_cast<UnitType>(waveCohortType.front());
    for (int t : waveCohortType)
        if (static_cast<UnitType>(t) != out[0]) {
            out[1] = static_cast<UnitType>(t);
            break;
        }
    return out;
}

std::vector<UnitType> WaveController::GetArmyUnitsTypes() const {
    std::vector<UnitType> out;
    std::vector<float> seen;
    for (size_t i = 0; i < waveCohortTime.size(); ++i) {
        // Cohorts of one line get their time from the same expression, so the exact float
        // comparison groups them. The method has to be called on the full queue, before releases
        // remove lines.
        if (std::find(seen.begin(), seen.end(), waveCohortTime[i]) != seen.end()) continue;
        seen.push_back(waveCohortTime[i]);
        out.push_back(static_cast<UnitType>(waveCohortType[i]));
    }
    return out;
}

std::vector<int> WaveController::Shuffle(std::vector<int> list) {
    std::vector<int> out;
    out.reserve(list.size());
    auto& rng = engine::Random::Gameplay();
    while (!list.empty()) {
        const auto i = static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())));
        out.push_back(list[i]);
        list.erase(list.begin() + static_cast<long>(i));
    }
    return out;
}

// --- map battles -----------------------------------------------------------------

void WaveController::StartWaveDravikan() {
    isWavePlaying = true;
    waveTime = waveTimeActual = ConfigPrefsController::waveDravikanTime;
}

void WaveController::StartWaveDefend() { StartWaveDravikan(); }

int WaveController::HeroPositionFromCode(int code) {
    // Codes 0, 1, 2 and 3 become positions 1, 3, 2 and 0; any other code passes through unchanged.
    static constexpr int kPositions[4] = {1, 3, 2, 0};
    return code >= 0 && code < 4 ? kPositions[code] : code;
}

int WaveController::CohortSizeForLevel(int playerLevel) {
    int size = 2;
    // One soldier is added per threshold reached: with thresholds 5, 10 and 20, level 12 gives 2 +
    // 2 = 4.
    for (int threshold : ConfigPrefsController::upgradeLvlCohort)
        if (playerLevel >= threshold) ++size;
    return size;
}

void WaveController::SetWaveDravikan() {
    TakeCompanions();
    ClearQueue();
    auto* army = TarvelInjector::the().InjectInstance<WaveDravikan>();
    if (!army) {
        engine::Log::Error("WaveController: no invasion army registered; the invasion has no troops");
    } else {
        const int size = CohortSizeForLevel(PlayerSaveController::playerLevel);
        for (int i = 0; i < kArmySlots; ++i) {
            const auto s = static_cast<size_t>(i);
            const ArmyType kind = army->unitTypeSelected[s];
            if (kind == ArmyType::None) continue;
            if (kind != ArmyType::Heroe && kind != ArmyType::Soldier && kind != ArmyType::Mercenary) {
                engine::Log::Warning("WaveController: invasion slot " + std::to_string(i) + " has an unknown kind; skipped");
                continue;
            }
            // A hero's entry carries a hero code in the type field, which needs
            // HeroPositionFromCode before SpawnHeroAndUnits can use it. The lane comes from the
            // slot, so skipped slots do not shift the others.
            AddEntry(LegionTime(i), army->unitsFactionSelected[s], size, army->unitIndexSelected[s], i % kLegionSlots,
                     army->unitLevelSelected[s], kind == ArmyType::Heroe);
        }
    }
    ReleaseInitialLegion();
    if (uiWaveController) uiWaveController->UpdateTopBar(BarType::Invasion, Faction::Dravikan, {}, {}, {});
}

void WaveController::SetWaveBarbarian() {
    TakeCompanions();
    ClearQueue();
    const auto& kinds = EnemyPrefsController::ArmySoldiers;
    const auto& sizes = EnemyPrefsController::ArmySoldiersPerCohort;
    const auto& second = EnemyPrefsController::AreArmySoldiersSecondLevel;
    if (kinds.size() > static_cast<size_t>(kArmySlots))
        engine::Log::Warning("WaveController: the colony's army has " + std::to_string(kinds.size()) +
                             " cohorts; only the first 18 attack");
    const size_t count = std::min(kinds.size(), static_cast<size_t>(kArmySlots));
    for (size_t i = 0; i < count; ++i) {
        const int kind = static_cast<int>(kinds[i]);
        if (kind < 0 || kind > static_cast<int>(UnitType::Siege)) {
            engine::Log::Warning("WaveController: colony army entry " + std::to_string(i) + " has an unknown kind; skipped");
            continue;
        }
        const int size = i < sizes.size() ? sizes[i] : 1;
        const int level = i < second.size() && second[i] ? 1 : 0;
        AddEntry(LegionTime(static_cast<int>(i)), EnemyPrefsController::FactionSelected, size, kind,
                 static_cast<int>(i) % kLegionSlots, level, false);
    }
    ReleaseInitialLegion();
    if (uiWaveController)
        uiWaveController->UpdateTopBar(BarType::Invasion, EnemyPrefsController::FactionSelected, {}, {}, {});
}

void WaveController::ReleaseInitialLegion() {
    auto* spawner = upgradesController.get();
    const float due = ConfigPrefsController::waveDravikanTime;
    // After a removal the next entry moves into index i, so i advances only past entries that
    // stay.
    for (size_t i = 0; i < waveCohortTime.size();) {
        if (waveCohortTime[i] < due) {
            ++i;
            continue;
        }
        if (spawner) {
            const int lane = waveCohortPosition[i];
            const auto type = static_cast<UnitType>(waveCohortType[i]);
            if (MainController::worldScreen == WorldScreen::Defend || MainController::worldScreen == WorldScreen::DefendStarted)
                spawner->SpawnUnitBarbarian(true, CohortStance::Attacker, waveCohortFaction[i], type, waveCohortLevel[i],
                                            waveCohortSize[i], lane, waveCohortIsHero[i]);
            else if (waveCohortIsHero[i])
                spawner->SpawnHeroAndUnits(true, HeroPositionFromCode(waveCohortType[i]), lane, CohortStance::Attacker);
            else
                spawner->SpawnUnitDravikan(true, lane, CohortStance::Attacker, waveCohortFaction[i], type,
                                           waveCohortLevel[i], nullptr);
        }
        RemoveUnitAtIndex(static_cast<int>(i));
    }
}

// --- release -----------------------------------------------------------------------

void WaveController::ReleaseHead() {
    // The caller must make sure the queue is not empty, since front() on an empty vector is
    // undefined. The entry goes even without a spawner, or the loop in Advance would never end.
    auto* spawner = upgradesController.get();
    if (spawner) {
        const auto type = static_cast<UnitType>(waveCohortType.front());
        const int lane = waveCohortPosition.front();
        if (MapBattleScreen(MainController::worldScreen)) {
            if (waveCohortIsHero.front())
                spawner->SpawnHeroAndUnits(false, HeroPositionFromCode(waveCohortType.front()), lane, CohortStance::Attacker);
            else
                spawner->SpawnUnitDravikan(false, lane, CohortStance::Attacker, waveCohortFaction.front(), type,
                                           waveCohortLevel.front(), nullptr);
        } else {
            spawner->SpawnUnitBarbarian(false, CohortStance::Attacker, waveCohortFaction.front(), type,
                                        waveCohortLevel.front(), waveCohortSize.front(), lane, waveCohortIsHero.front());
        }
    }
    RemoveUnitAtIndex(0);
}

void WaveController::Advance(float dt) {
    if (!isWavePlaying) return;
    // One long step can release several cohorts, and the release comes before the end check, so an
    // entry due at 0 still leaves as the clock stops.
    waveTimeActual -= dt;
    while (!waveCohortFaction.empty() && waveTimeActual <= waveCohortTime.front()) ReleaseHead();
    if (waveTimeActual <= 0.0f) {
        waveTimeActual = 0.0f;
        isWavePlaying = false;
    }
}

void WaveController::FinishWave() {
    isWavePlaying = false;
    TakeCompanions();
    // Each list is cleared once its cohorts are destroyed, so no reference to a dead cohort stays
    // behind. Entries still queued are left alone; the next StartWave, SetWaveDravikan or
    // SetWaveBarbarian clears them.
    if (auto* spawner = upgradesController.get()) {
        for (auto* list : {&spawner->cohortsFriendArray, &spawner->cohortsEnemyArray}) {
            for (auto& cohort : *list)
                if (cohort) engine::Destroy(cohort->gameObject());
            list->clear();
        }
    }
    waveTime = waveTimeActual = 1.0f;
}
