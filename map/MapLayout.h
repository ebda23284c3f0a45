#pragma once
// The world map's authored layout ("Map/MapLayout" under the content data):
// each city's position, faction, strength and the cities its conquest reveals,
// and the map camera's settings. City 0 is the home city, 1..120 the home
// region, 121..155 Egypt.
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "state/GameEnums.h"

struct MapCityRecord {
    float x = 0.0f;
    float y = 0.0f;
    std::string faction = "Dravikan";
    int32_t strength = 0;
    std::vector<int32_t> links;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("x", &MapCityRecord::x), Field("y", &MapCityRecord::y),
                                    Field("faction", &MapCityRecord::faction),
                                    Field("strength", &MapCityRecord::strength), Field("links", &MapCityRecord::links));
    }
};

struct MapLayout {
    static constexpr const char* kPath = "Map/MapLayout";
    static constexpr int kCities = 156;

    std::vector<MapCityRecord> cities;
    float moveSpeedMin = 12.0f;
    float moveSpeedMax = 40.0f;
    float zoomSpeed = 6.0f;
    float zoomMin = 3.0f;
    float zoomMax = 10.5f;
    float initialSize = 6.0f;
    std::vector<float> dravikReferencePosition{10.0f, 1.0f, -100.0f};
    std::vector<float> egyptReferencePosition{24.75f, -11.0f, -100.0f};
    float regionTransitionTime = 1.5f;
    std::string easingType = "InOutSine";

    static constexpr auto Fields() {
        using engine::Json::Field;
        using L = MapLayout;
        return engine::Json::Fields(Field("cities", &L::cities), Field("moveSpeedMin", &L::moveSpeedMin),
                                    Field("moveSpeedMax", &L::moveSpeedMax), Field("zoomSpeed", &L::zoomSpeed),
                                    Field("zoomMin", &L::zoomMin), Field("zoomMax", &L::zoomMax),
                                    Field("initialSize", &L::initialSize),
                                    Field("dravikReferencePosition", &L::dravikReferencePosition),
                                    Field("egyptReferencePosition", &L::egyptReferencePosition),
                                    Field("regionTransitionTime", &L::regionTransitionTime),
                                    Field("easingType", &L::easingType));
    }

    // The faction of a record; Dravikan for an unknown name (logged).
    static Faction FactionOf(const MapCityRecord& record);
    // The layout at the path; empty (logged) when it is missing, does not read
    // or does not hold exactly 156 cities with links inside the map.
    static std::optional<MapLayout> Load(const std::string& path = kPath);
};
