/*
 * Supplies the reader's defaults that need a body: fixed-length lists for a fresh player, and one
 * counter fetched from the stored preferences on each call.
 */
#include "state/ConfigSaveReader.h"

#include "engine/PlayerPrefs.h"
#include "state/ConfigPrefsController.h"

std::vector<bool> ConfigSaveReader::CitiesConquered() const {
    std::vector<bool> conquered(156, false);
    conquered[0] = true;  // the home city
    return conquered;
}

std::vector<int> ConfigSaveReader::UnitsTech(UnitType line) const {
    switch (line) {
        case UnitType::Sword: return std::vector<int>(10, 0);
        case UnitType::Spear: return std::vector<int>(7, 0);
        case UnitType::Archer: return std::vector<int>(5, 0);
        case UnitType::Mounted: return std::vector<int>(4, 0);
        case UnitType::Siege: return std::vector<int>(4, 0);
    }
    // Reached only by a value outside the five cases above; the list is then empty, so even index
    // 0 is out of range.
    return {};
}

int ConfigSaveReader::PandemoniumRepeated() const {
    return engine::PlayerPrefs::GetInt(ConfigPrefsController::pandemoniumRepeatedKey, 0);
}
