// Writes the battle benchmarks' scenes frame by frame as raw bits: the money,
// the gate's life and every soldier's position, health, state and target, for
// 240 frames of one and ten copies, bare and defended. Two builds that should
// play the same battle must write the same bytes (compare with cmp).
//   battle_trace OUT_DIR
// Or, for a profiler, only the frames the battle benchmarks measure: SET_UPS
// times a fresh scene of COPIES copies and its 60 frames (BattleScene::Step),
// the copies in lanes (bare or defended) or packed into one battle's ground.
//   battle_trace --frames COPIES SET_UPS [defended|packed]
// Or the ten-copy frame's cost against the one-copy frame's, both timed
// within a few milliseconds of each other ROUNDS times over: on a shared
// machine whose speed swings from minute to minute, the median of those
// ratios holds still where the ratio of two separate runs does not.
//   battle_trace --ratio ROUNDS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BattleBenchScene.h"

namespace {

constexpr int kFrames = 240;

class Writer {
public:
    explicit Writer(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
    ~Writer() {
        if (f_) std::fclose(f_);
    }
    bool ok() const { return f_ != nullptr; }
    template <class T>
    void Put(const T& v) {
        std::fwrite(&v, sizeof v, 1, f_);
    }
    void Put(engine::Vec3 v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }

private:
    std::FILE* f_;
};

// Soldiers are numbered as first met, so the trace never holds an address.
class Ids {
public:
    int32_t Of(const void* p) {
        if (!p) return -1;
        auto [it, added] = ids_.try_emplace(p, static_cast<int32_t>(ids_.size()));
        return it->second;
    }

private:
    std::unordered_map<const void*, int32_t> ids_;
};

void WriteFrame(Writer& out, Ids& ids, bench::BattleScene& scene) {
    out.Put(engine::Time::frameCount());
    out.Put(PlayerSaveController::playerMoney());
    out.Put(scene.main()->gateLifeActual);
    for (auto* list : {&scene.upgrades()->cohortsEnemyArray, &scene.upgrades()->cohortsFriendArray}) {
        out.Put(static_cast<uint32_t>(list->size()));
        for (const auto& ref : *list) {
            const Cohort* c = ref.get();
            out.Put(ids.Of(c));
            if (!c) continue;
            for (const auto& s : c->soldiersArray) {
                CohortSoldier* soldier = s.get();
                out.Put(ids.Of(soldier));
                if (!soldier) continue;
                out.Put(soldier->transform()->position());
                out.Put(soldier->statsHP);
                out.Put(soldier->state);
                out.Put(soldier->javalinesAmount);
                out.Put(ids.Of(soldier->targetScript.get()));
                out.Put(ids.Of(soldier->targetObject.get()));
                if (engine::GameObject* t = soldier->targetTransform.get()) out.Put(t->transform()->position());
            }
        }
    }
}

// Milliseconds a frame over one set-up's measured frames.
double TimedSetUp(int copies) {
    bench::BattleScene scene(copies, false);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < bench::kFramesPerSetUp; ++f) scene.Step();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count() / bench::kFramesPerSetUp;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Ratio(int rounds) {
    if (rounds < 1) return 2;
    std::vector<double> one, ten, ratio;
    for (int r = 0; r < rounds; ++r) {
        // Ten one-copy set-ups hold as many soldiers as one ten-copy set-up;
        // which goes first alternates, so neither always meets a cold machine.
        double t1 = 0.0, t10 = 0.0;
        for (int k = 0; k < 2; ++k) {
            if ((r + k) % 2 == 0) {
                for (int s = 0; s < 10; ++s) t1 += TimedSetUp(1) / 10.0;
            } else {
                t10 = TimedSetUp(10);
            }
        }
        one.push_back(t1);
        ten.push_back(t10);
        ratio.push_back(t10 / t1);
    }
    std::printf("one copy %.3f ms, ten copies %.3f ms (medians of %d rounds); ten against one: %.2f\n", Median(one),
                Median(ten), rounds, Median(ratio));
    return 0;
}

bool Trace(const std::string& path, int copies, bool defended) {
    Writer out(path);
    if (!out.ok()) return false;
    Ids ids;
    bench::BattleScene scene(copies, defended);
    for (int f = 0; f < kFrames; ++f) {
        if (defended) bench::PlayEveryDefence(scene);
        else scene.Step();
        WriteFrame(out, ids, scene);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--ratio") == 0) return Ratio(std::atoi(argv[2]));
    if (argc >= 4 && std::strcmp(argv[1], "--frames") == 0) {
        const int copies = std::atoi(argv[2]);
        const int setUps = std::atoi(argv[3]);
        const bool defended = argc > 4 && std::strcmp(argv[4], "defended") == 0;
        const bool packed = argc > 4 && std::strcmp(argv[4], "packed") == 0;
        for (int s = 0; s < setUps; ++s) {
            bench::BattleScene scene(copies, defended, true, packed ? bench::Layout::Packed : bench::Layout::Lanes);
            for (int f = 0; f < bench::kFramesPerSetUp; ++f) {
                if (defended) bench::PlayEveryDefence(scene);
                else scene.Step();
            }
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR | --frames COPIES SET_UPS [defended|packed] | --ratio ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (int copies : {1, 10})
        for (bool defended : {false, true}) {
            const std::string path =
                dir + "/" + (defended ? "defended" : "bare") + "-" + std::to_string(copies) + ".bin";
            if (!Trace(path, copies, defended)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
