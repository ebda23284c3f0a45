#pragma once
// The game services' own screens, drawn over the game as the service's overlay
// would be on a phone: the achievements or one leaderboard with what the
// stand-in recorded, closed by its button ("ButtonCloseGameServices") or the
// back key, which it takes before the game sees it. Main thread only.
#include <string>
#include <vector>

namespace platform {

class GameServicesOverlay {
public:
    static constexpr const char* kRootName = "GameServicesOverlay";
    static constexpr const char* kCloseButtonName = "ButtonCloseGameServices";

    struct Row {
        std::string name;
        std::string value;
    };

    // Replaces what is shown; nothing happens without a running engine.
    static void Show(const std::string& title, const std::string& subtitle, const std::string& nameHeader,
                     const std::string& valueHeader, const std::vector<Row>& rows, const std::string& emptyText);
    static bool IsShowing();
    static void Close();
};

} // namespace platform
