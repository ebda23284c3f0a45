#pragma once
// Stand-in for the game's time server: it answers a time request from this
// machine's clock with the body the server sends ({"status":"ok","timestamp":N},
// unix seconds), delivered like a fetched reply so the game checks it the same way.
//
// Settings (all optional):
//   { "serverTime": { "offline": true,            // every request fails, as with no server
//                     "localEpoch": 1700000000 } } // the clock pinned: this value plus the
//                                                  // engine's real time since start
// Without "localEpoch" the clock is DeviceInfo::ClockSeconds(). The server-side
// remote configuration dates its live content by the same clock.
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

namespace platform {

class LocalTimeSource {
public:
    // Unix seconds as the server would tell them now.
    static double Now();
    // True when "serverTime.offline" is set: the server does not answer.
    static bool Offline();
    // A request to `url` answered by this source on the next main-thread drain.
    static std::shared_ptr<engine::HttpRequest> Request(const std::string& url);
    static int Requests();
    static void Reset();
};

} // namespace platform
