#pragma once
// One arena event as remote configuration defines it (a JSON object whose
// member names are the field names; missing members keep these values).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

struct EventDefinition {
    std::string eventID;        // its wins are stored under eventID + "_winsAmount"
    std::string eventName;
    std::string skinAwarded;
    std::string eventPortrait;
    std::string heroName;
    int32_t eventStartWave = 0;
    int32_t eventEndWave = 0;   // one past the last wave
    uint64_t eventStartDate = 0;
    uint64_t eventEndDate = 0;  // 0: never ends
    bool eventAvailable = false;
    std::string eventTitle;
    std::vector<std::string> story1;
    std::vector<std::string> story2;

    // Wins that complete the event.
    int32_t WavesCount() const { return eventEndWave - eventStartWave; }

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("eventID", &EventDefinition::eventID), Field("eventName", &EventDefinition::eventName),
            Field("skinAwarded", &EventDefinition::skinAwarded), Field("eventPortrait", &EventDefinition::eventPortrait),
            Field("heroName", &EventDefinition::heroName), Field("eventStartWave", &EventDefinition::eventStartWave),
            Field("eventEndWave", &EventDefinition::eventEndWave),
            Field("eventStartDate", &EventDefinition::eventStartDate),
            Field("eventEndDate", &EventDefinition::eventEndDate),
            Field("eventAvailable", &EventDefinition::eventAvailable), Field("eventTitle", &EventDefinition::eventTitle),
            Field("story1", &EventDefinition::story1), Field("story2", &EventDefinition::story2));
    }
};
