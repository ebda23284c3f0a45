/*
 * Reads the layout asset and rejects it whole if the city count or a link is wrong, so code
 * holding a loaded layout can index cities by its links. Faction names are not part of that check:
 * FactionOf resolves them per record, and a bad one costs a warning, not the map.
 */
#include "map/MapLayout.h"

#include "engine/DataFiles.h"
#include "engine/Log.h"

Faction MapLayout::FactionOf(const MapCityRecord& record) {
    if (auto f = EnumFromName<Faction>(record.faction)) return *f;
    engine::Log::Warning("MapLayout: unknown faction \"" + record.faction + "\"");
    return Faction::Dravikan;
}

std::optional<MapLayout> MapLayout::Load(const std::string& path) {
    auto text = engine::DataFiles::ReadDataAsset(path);
    if (!text) {
        engine::Log::Error("MapLayout: no map layout at " + path);
        return std::nullopt;
    }
    MapLayout layout;
    if (!engine::Json::FromJson(*text, layout, nullptr, path)) return std::nullopt;
    if (static_cast<int>(layout.cities.size()) != kCities) {
        engine::Log::Error("MapLayout: " + path + " holds " + std::to_string(layout.cities.size()) + " cities, not 156");
        return std::nullopt;
    }
    // Runs after the count check, so a link that passes is a real index: 155 is accepted, 156 is
    // not.
    for (const MapCityRecord& city : layout.cities)
        for (int link : city.links)
            if (link < 0 || link >= kCities) {
                engine::Log::Error("MapLayout: a link to city " + std::to_string(link) + " lies outside the map");
                return std::nullopt;
            }
    return layout;
}
