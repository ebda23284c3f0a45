#pragma once
// The soldiers of each tag, in the order they were tagged, with a grid of where
// they stand: target searches, sweeps and elephant spacing read these instead of
// walking every object of the scene.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CohortSoldier;

namespace soldier_tags {
using engine::GameObject;
using engine::Vec3;

struct TagList {
    std::vector<engine::Ref<CohortSoldier>> refs;
    // The same soldiers as plain pointers with their objects, for the target
    // search. A soldier leaves both lists by the time it is freed, so these are
    // always alive.
    struct Listed {
        CohortSoldier* soldier;
        GameObject* object;
    };
    std::vector<Listed> soldiers;
    uint64_t version = 0;   // changes whenever `soldiers` does

    // The soldiers by where they stood on the field (a grid of squares) when
    // the frame's first search asked: a search reads only the squares within
    // its reach, not the whole other side. Made again each frame and whenever
    // the list changes.
    struct Squares {
        long long frame = -1;
        uint64_t version = ~uint64_t{0};
        float minX = 0, minZ = 0, side = 1;
        int columns = 0, rows = 0;
        std::vector<int> start;   // per square (row by row), into `order`
        std::vector<int> order;   // list indices, ascending within a square
        std::vector<float> at;    // where each of `order` stood (x, z), when the grid was made
        int Column(float x) const { return static_cast<int>(std::floor((x - minX) / side)); }
        int Row(float z) const { return static_cast<int>(std::floor((z - minZ) / side)); }
    } index;

    const Squares& Index() {
        const long long frame = engine::Time::frameCount();
        if (index.frame == frame && index.version == version) return index;
        index.frame = frame;
        index.version = version;
        const size_t n = soldiers.size();
        std::vector<Vec3> at(n);
        float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        for (size_t i = 0; i < n; ++i) {
            at[i] = soldiers[i].object->transform()->position();
            x0 = i ? std::min(x0, at[i].x) : at[i].x;
            x1 = i ? std::max(x1, at[i].x) : at[i].x;
            z0 = i ? std::min(z0, at[i].z) : at[i].z;
            z1 = i ? std::max(z1, at[i].z) : at[i].z;
        }
        // Squares of about a soldier's reach apart, never more than a few thousand.
        constexpr float kSide = 4.0f;
        constexpr float kMostSquares = 4096.0f;
        index.side = std::max({kSide, std::sqrt((x1 - x0) * (z1 - z0) / kMostSquares), (x1 - x0) / kMostSquares,
                               (z1 - z0) / kMostSquares});
        index.minX = x0;
        index.minZ = z0;
        index.columns = n ? index.Column(x1) + 1 : 0;
        index.rows = n ? index.Row(z1) + 1 : 0;
        const size_t squares = static_cast<size_t>(index.columns) * static_cast<size_t>(index.rows);
        index.start.assign(squares + 1, 0);
        std::vector<int> squareOf(n);
        for (size_t i = 0; i < n; ++i) {
            const int col = std::clamp(index.Column(at[i].x), 0, index.columns - 1);
            const int row = std::clamp(index.Row(at[i].z), 0, index.rows - 1);
            squareOf[i] = row * index.columns + col;
            ++index.start[static_cast<size_t>(squareOf[i]) + 1];
        }
        for (size_t q = 0; q < squares; ++q) index.start[q + 1] += index.start[q];
        index.order.resize(n);
        std::vector<int> fill(index.start.begin(), index.start.begin() + static_cast<std::ptrdiff_t>(squares));
        index.at.resize(2 * n);
        for (size_t i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(fill[static_cast<size_t>(squareOf[i])]++);
            index.order[k] = static_cast<int>(i);
            index.at[2 * k] = at[i].x;
            index.at[2 * k + 1] = at[i].z;
        }
        return index;
    }

    // Calls fn(list index) for every soldier whose square lies within `reach`
    // of `pos` (and a little more: they may have moved since the grid was made).
    template <class Fn>
    void ForEachNear(const Vec3& pos, float reach, Fn&& fn);
};

// How far a soldier may have moved between the frame's first search and a later one.
constexpr float kSearchSlack = 4.0f;

template <class Fn>
void TagList::ForEachNear(const Vec3& pos, float reach, Fn&& fn) {
    const Squares& grid = Index();
    if (grid.columns <= 0 || grid.rows <= 0) return;
    reach = std::clamp(reach + kSearchSlack, 0.0f, 1.0e6f);
    const int col0 = std::max(0, grid.Column(std::max(pos.x - reach, grid.minX)));
    const int col1 = std::min(grid.columns - 1, grid.Column(std::min(pos.x + reach, grid.minX + grid.side * grid.columns)));
    const int row0 = std::max(0, grid.Row(std::max(pos.z - reach, grid.minZ)));
    const int row1 = std::min(grid.rows - 1, grid.Row(std::min(pos.z + reach, grid.minZ + grid.side * grid.rows)));
    if (col0 > col1) return;
    // Only squares whose nearest point lies within reach: a row far off along
    // z needs few columns. A little margin keeps rounding on the safe side.
    const float circle = reach * 1.001f + 0.01f;
    for (int row = row0; row <= row1; ++row) {
        const float bandLo = grid.minZ + grid.side * static_cast<float>(row);
        const float bandHi = bandLo + grid.side;
        const float dz = std::max({0.0f, bandLo - pos.z, pos.z - bandHi}) - 0.01f;
        const float half = dz <= 0.0f ? circle : std::sqrt(std::max(0.0f, circle * circle - dz * dz));
        if (dz > circle) continue;
        const int c0 = std::max(col0, grid.Column(pos.x - half));
        const int c1 = std::min(col1, grid.Column(pos.x + half));
        if (c0 > c1) continue;
        // A row's squares within reach are one run of `order`.
        const size_t first = static_cast<size_t>(row * grid.columns + c0);
        const size_t last = static_cast<size_t>(row * grid.columns + c1);
        for (int k = grid.start[first]; k < grid.start[last + 1]; ++k) {
            // One that stood out of reach then is out of reach now, as for the squares.
            const size_t j = 2 * static_cast<size_t>(k);
            const float sx = grid.at[j] - pos.x, sz = grid.at[j + 1] - pos.z;
            if (sx * sx + sz * sz > circle * circle) continue;
            fn(grid.order[static_cast<size_t>(k)]);
        }
    }
}

// Every tag's list. Never freed: soldiers leave it as they are freed, which may
// be after static destruction has begun.
std::map<std::string, TagList>& Registry();

// Takes `s` off the list of `tag`, if it is there.
void Unregister(CohortSoldier* s, const std::string& tag);
} // namespace soldier_tags
