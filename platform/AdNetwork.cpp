/*
 * Simulates an ad network inside the process, serving a default SDK (AdSdk, SimAd) and an
 * alternate one (AlternateAdSdk) from one shared, locked State. The outcome of a load or show is
 * decided when it is requested, and the result is delivered later by a job queued through
 * AdNetwork::After. A clock system calls Tick at the end of a frame, and Tick posts the jobs that
 * are due to the main thread queue. Tests steer outcomes with switches kept in State, and several
 * timing and fill values fall back to Settings when no switch is set. Either SDK must finish its
 * delayed initialization before its ad loads can succeed.
 */
#include "platform/AdNetwork.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <random>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/ConsentForm.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// A delayed callback. seq is the order of queuing and settles ties between jobs with the same due
// time.
struct Pending {
    double due = 0;
    long long seq = 0;
    std::function<void()> job;
};

// One ad slot of the alternate SDK. loading is true from the accepted request until its delayed
// result arrives, which blocks a second request meanwhile.
struct AltAd {
    bool loading = false;
    std::shared_ptr<SimAd> ad;
};

struct State {
    // Recursive because functions lock again while their caller holds it: AltShow calls DecideShow
    // under the lock, and DecideShow takes it too.
    std::recursive_mutex mutex;
    // network
    std::vector<Pending> pending;
    long long seq = 0;
    int serial = 0;
    std::vector<int> failLoads;
    int noFill = 0;
    std::optional<int> failShow;
    bool closeBeforeReward = false;
    // An empty value means the matching setting is read instead, at the time it is needed.
    std::optional<double> fillRate, loadDelay, showSeconds;
    // Created at the first random roll, so the seed setting is read then; Reset drops it and the
    // sequence starts over.
    std::optional<std::mt19937> rng;
    // The overlay now on screen. Both SDKs share it, so an ad of one blocks a show of the other.
    std::optional<AdFormat> showing;
    std::map<AdFormat, int> loads, shows;
    // default SDK
    bool initialized = false;
    int initializations = 0;
    std::optional<std::vector<AdapterStatus>> adapters;
    std::map<std::string, bool> adapterConsent;
    bool underAge = false;
    std::optional<bool> formRequired;
    std::optional<std::string> failConsentUpdate;
    bool consentUpdated = false;
    bool consentObtained = false;
    bool holdConsent = false;
    std::vector<std::function<void()>> heldConsent;
    int formsShown = 0;
    // alternate SDK
    bool altInitialized = false;
    bool altKeyValid = false;
    AltAd altInterstitial, altRewarded;
    std::optional<BannerPosition> banner;
    bool paused = false;
    std::string lastPlacement;
};

// Built on first use, so it exists whenever another static object needs it, and C++ makes that
// first construction thread-safe.
State& S() {
    static State state;
    return state;
}

using Lock = std::lock_guard<std::recursive_mutex>;

class AdNetworkClock : public engine::System {
public:
    void EndOfFrame() override { AdNetwork::Tick(engine::Time::realtimeSinceStartupAsDouble()); }
};

// Reading the time also installs the clock system, without which no queued job would ever come
// due. With no engine running the time is 0.
double Now() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return 0;
    e->GetOrAddSystem<AdNetworkClock>();
    return engine::Time::realtimeSinceStartupAsDouble();
}

std::string ErrorText(int code) {
    switch (code) {
    case kAdInternalError: return "Internal error.";
    case kAdInvalidRequest: return "Invalid request.";
    case kAdNetworkError: return "Network error.";
    case kAdNoFill: return "No fill.";
    case kAdNotReady: return "The ad is not ready to be shown.";
    case kAdAlreadyShown: return "The ad has already been shown.";
    case kAdInvalidAppKey: return "Invalid application key.";
    }
    return "Error.";
}

AdError MakeError(int code) { return AdError{code, ErrorText(code)}; }

// Takes the list set by SetAdapters first, then the JSON array in the settings, then a single
// ready adapter. An empty array in the settings counts as an answer and gives an empty list, while
// text that is not a valid array falls through to the default.
std::vector<AdapterStatus> Adapters() {
    {
        Lock lock(S().mutex);
        if (S().adapters) return *S().adapters;
    }
    std::vector<AdapterStatus> out;
    if (auto json = Settings::GetJson("ads.adapters")) {
        auto parsed = engine::Json::Parse(*json, {.source = "settings ads.adapters"});
        if (parsed && parsed.value.IsArray()) {
            for (const auto& item : parsed.value.Items()) {
                AdapterStatus a;
                // Missing fields have defaults: an entry of {} becomes a ready adapter called
                // "adapter".
                a.name = item.Get("name").AsString().value_or("adapter");
                a.ready = item.Get("ready").AsBool().value_or(true);
                a.description = a.ready ? "Ready" : "Not ready";
                out.push_back(a);
            }
            return out;
        }
    }
    out.push_back({"simulated", true, "Ready"});
    return out;
}

// Consent callbacks wait while the test holds them (the player has not answered).
void ConsentCallback(std::function<void()> job) {
    Lock lock(S().mutex);
    if (S().holdConsent) S().heldConsent.push_back(std::move(job));
    else engine::MainThreadQueue::Post(std::move(job));
}

bool FormRequired() {
    Lock lock(S().mutex);
    if (S().formRequired) return *S().formRequired;
    return Settings::GetBool("ads.consent.formRequired", false);
}

} // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedVideo: return "rewarded video";
    case AdFormat::RewardedInterstitial: return "rewarded interstitial";
    case AdFormat::Banner: return "banner";
    }
    return "ad";
}

std::string AdError::ToString() const { return "Code " + std::to_string(code) + ": " + message; }

// --- the network ---------------------------------------------------------------------------

void AdNetwork::FailNextLoad(int code) {
    // Codes queue up: two calls make the next two loads that reach DecideLoad fail, in the order
    // given.
    Lock lock(S().mutex);
    S().failLoads.push_back(code);
}
void AdNetwork::NoFillNext(int count) {
    Lock lock(S().mutex);
    // Counts add up, so calls with 2 and 3 leave five loads without fill. A load that fails for an
    // earlier reason in DecideLoad does not use one up.
    S().noFill += count;
}
void AdNetwork::FailNextShow(int code) {
    Lock lock(S().mutex);
    // Holds a single code; a second call before the next show replaces the first.
    S().failShow = code;
}
void AdNetwork::CloseBeforeRewardNext() {
    Lock lock(S().mutex);
    S().closeBeforeReward = true;
}
void AdNetwork::SetFillRate(std::optional<double> rate) {
    Lock lock(S().mutex);
    S().fillRate = rate;
}
void AdNetwork::SetLoadDelay(std::optional<double> seconds) {
    Lock lock(S().mutex);
    S().loadDelay = seconds;
}
void AdNetwork::SetShowSeconds(std::optional<double> seconds) {
    Lock lock(S().mutex);
    S().showSeconds = seconds;
}

bool AdNetwork::IsShowing() { return ShowingFormat().has_value(); }
std::optional<AdFormat> AdNetwork::ShowingFormat() {
    Lock lock(S().mutex);
    return S().showing;
}
int AdNetwork::LoadRequests(AdFormat format) {
    Lock lock(S().mutex);
    // Indexing the map creates a zero entry for a format not seen yet, so such a format reads as
    // 0.
    return S().loads[format];
}
int AdNetwork::Shows(AdFormat format) {
    Lock lock(S().mutex);
    return S().shows[format];
}

// Returns the simulation to its starting state and drops queued jobs, so their callbacks do not
// run. Jobs that Tick has already posted to the main thread queue, and SimAd objects held by
// callers, are not touched.
void AdNetwork::Reset() {
    Lock lock(S().mutex);
    State& s = S();
    s.pending.clear();
    s.seq = 0;
    s.serial = 0;
    s.failLoads.clear();
    s.noFill = 0;
    s.failShow.reset();
    s.closeBeforeReward = false;
    s.fillRate.reset();
    s.loadDelay.reset();
    s.showSeconds.reset();
    s.rng.reset();
    s.showing.reset();
    s.loads.clear();
    s.shows.clear();
    s.initialized = false;
    s.initializations = 0;
    s.adapters.reset();
    s.adapterConsent.clear();
    s.underAge = false;
    s.formRequired.reset();
    s.failConsentUpdate.reset();
    s.consentUpdated = false;
    s.consentObtained = false;
    s.holdConsent = false;
    s.heldConsent.clear();
    s.formsShown = 0;
    s.altInitialized = false;
    s.altKeyValid = false;
    s.altInterstitial = {};
    s.altRewarded = {};
    s.banner.reset();
    s.paused = false;
    s.lastPlacement.clear();
    // The events without arguments and those carrying an AdError have different types, so they
    // need separate loops.
    for (auto* e : {&AlternateAdSdk::onInitializationCompleted, &AlternateAdSdk::onRewardedVideoAdRewarded,
                    &AlternateAdSdk::onRewardedVideoAdClosed, &AlternateAdSdk::onRewardedVideoAdClicked,
                    &AlternateAdSdk::onInterstitialAdClicked, &AlternateAdSdk::onInterstitialAdClosed})
        e->Clear();
    for (auto* e : {&AlternateAdSdk::onRewardedVideoAdShowFailed, &AlternateAdSdk::onRewardedVideoAdLoadFailed,
                    &AlternateAdSdk::onInterstitialAdLoadFailed, &AlternateAdSdk::onInterstitialAdShowFailed})
        e->Clear();
}

double AdNetwork::LoadDelaySeconds() {
    Lock lock(S().mutex);
    return S().loadDelay.value_or(Settings::GetNumber("ads.network.loadDelaySeconds", 1.0));
}
double AdNetwork::ShowSeconds() {
    Lock lock(S().mutex);
    return S().showSeconds.value_or(Settings::GetNumber("ads.network.showSeconds", 5.0));
}
double AdNetwork::InitDelaySeconds() { return Settings::GetNumber("ads.network.initDelaySeconds", 0.5); }

// With an engine, even a delay of 0 waits for a later Tick, so a caller has returned before its
// callback runs and can still attach handlers. Without an engine there is no clock, so the job is
// posted at once and the delay is ignored.
void AdNetwork::After(double seconds, std::function<void()> job) {
    const double now = Now();
    Lock lock(S().mutex);
    if (!engine::Engine::Current()) {
        engine::MainThreadQueue::Post(std::move(job));
        return;
    }
    S().pending.push_back({now + seconds, S().seq++, std::move(job)});
}

void AdNetwork::Tick(double realNow) {
    std::vector<Pending> due;
    {
        Lock lock(S().mutex);
        auto& pending = S().pending;
        // Keeps the jobs that are not yet due at the front and moves the others out. The small
        // tolerance absorbs rounding: a job due at 2.0 is taken at 1.9999999995.
        auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [&](const Pending& p) { return p.due > realNow + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
        pending.erase(split, pending.end());
    }
    // A long frame can release several jobs together. They run by due time, then by order of
    // queuing: a job due at 0.5 goes before one due at 1.0 even if it was queued later.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due) engine::MainThreadQueue::Post(std::move(p.job));
}

// Returns the error for a load, or nothing when it succeeds. The request is counted first, so
// failed loads count too. A queued failure wins over the other checks, then come an empty unit id,
// no connection, the forced no-fills and last the random fill rate.
std::optional<AdError> AdNetwork::DecideLoad(AdFormat format, const std::string& unitId) {
    Lock lock(S().mutex);
    State& s = S();
    ++s.loads[format];
    if (!s.failLoads.empty()) {
        int code = s.failLoads.front();
        s.failLoads.erase(s.failLoads.begin());
        return MakeError(code);
    }
    if (unitId.empty()) return MakeError(kAdInvalidRequest);
    if (DeviceInfo::InternetReachability() == NetworkReachability::NotReachable) return MakeError(kAdNetworkError);
    if (s.noFill > 0) {
        --s.noFill;
        return MakeError(kAdNoFill);
    }
    const double rate = s.fillRate.value_or(Settings::GetNumber("ads.network.fillRate", 1.0));
    if (rate >= 1.0) return std::nullopt;
    if (!s.rng) s.rng.emplace(static_cast<uint32_t>(Settings::GetNumber("ads.network.seed", 1.0)));
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The roll lies in [0, 1), so a rate of 0 never fills and 0.25 fills about one load in four. A
    // rate of 1 or more has already returned without using a random number.
    if (roll(*s.rng) < rate) return std::nullopt;
    return MakeError(kAdNoFill);
}

std::optional<AdError> AdNetwork::DecideShow(AdFormat) {
    Lock lock(S().mutex);
    // Checked before failShow, so a show refused because another ad is up leaves the forced
    // failure for the next one.
    if (S().showing) return MakeError(kAdNotReady);   // one overlay at a time
    if (S().failShow) {
        int code = *S().failShow;
        S().failShow.reset();
        return MakeError(code);
    }
    return std::nullopt;
}

// The switch works once. Callers ask only for rewarded formats, so an interstitial shown in
// between does not use it up.
bool AdNetwork::DecideReward() {
    Lock lock(S().mutex);
    if (!S().closeBeforeReward) return true;
    S().closeBeforeReward = false;
    return false;
}

// Must be followed by EndOverlay; until then DecideShow refuses every further show.
void AdNetwork::BeginOverlay(AdFormat format) {
    Lock lock(S().mutex);
    S().showing = format;
    ++S().shows[format];
}

void AdNetwork::EndOverlay() {
    Lock lock(S().mutex);
    S().showing.reset();
}

// --- the default SDK ------------------------------------------------------------------------

void AdSdk::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) {
    {
        Lock lock(S().mutex);
        ++S().initializations;
    }
    // The flag changes only after the delay, so an ad requested in the meantime is rejected. It is
    // set before onComplete runs, which lets that callback start loading ads.
    AdNetwork::After(AdNetwork::InitDelaySeconds(), [onComplete = std::move(onComplete)] {
        {
            Lock lock(S().mutex);
            S().initialized = true;
        }
        if (onComplete) onComplete(Adapters());
    });
}

bool AdSdk::IsInitialized() {
    Lock lock(S().mutex);
    return S().initialized;
}

void AdSdk::SetRequestConfiguration(bool tagForUnderAgeOfConsent) {
    Lock lock(S().mutex);
    S().underAge = tagForUnderAgeOfConsent;
}

void AdSdk::SetAdapterConsent(const std::string& adapter, const std::string& key, bool value) {
    Lock lock(S().mutex);
    // Adapter and key are joined by a slash into one map key, which AdapterConsent builds in the
    // same way.
    S().adapterConsent[adapter + "/" + key] = value;
}

std::optional<bool> AdSdk::AdapterConsent(const std::string& adapter, const std::string& key) {
    Lock lock(S().mutex);
    auto it = S().adapterConsent.find(adapter + "/" + key);
    if (it == S().adapterConsent.end()) return std::nullopt;
    return it->second;
}

void AdSdk::RunOnMainThread(std::function<void()> action) { engine::MainThreadQueue::Post(std::move(action)); }

void AdSdk::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(const std::string&)> onDone) {
    std::string error;
    {
        Lock lock(S().mutex);
        S().underAge = tagForUnderAgeOfConsent;
        // A forced failure is used up here and leaves consentUpdated as it was. The callback
        // receives its text, or an empty string on success.
        if (S().failConsentUpdate) {
            error = *S().failConsentUpdate;
            S().failConsentUpdate.reset();
        } else {
            S().consentUpdated = true;
        }
    }
    ConsentCallback([onDone = std::move(onDone), error] {
        if (onDone) onDone(error);
    });
}

void AdSdk::LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> onDismissed) {
    const bool required = FormRequired();
    {
        Lock lock(S().mutex);
        // The form counts as accepted as soon as it is shown, so it appears at most once until
        // Reset. The callback runs in either case, with an empty string for no error.
        if (required && !S().consentObtained) {
            ++S().formsShown;
            S().consentObtained = true;
        }
    }
    ConsentCallback([onDismissed = std::move(onDismissed)] {
        if (onDismissed) onDismissed("");
    });
}

bool AdSdk::IsConsentFormAvailable() { return FormRequired(); }

bool AdSdk::CanRequestAds() { return ConsentForm::CanRequestAds(); }

std::string AdSdk::ConsentStatus() {
    Lock lock(S().mutex);
    // The update comes first: consent already obtained still reads as "Unknown" until an info
    // update has succeeded.
    if (!S().consentUpdated) return "Unknown";
    if (S().consentObtained) return "Obtained";
    bool required = S().formRequired.value_or(Settings::GetBool("ads.consent.formRequired", false));
    return required ? "Required" : "NotRequired";
}

void AdSdk::SetAdapters(std::optional<std::vector<AdapterStatus>> adapters) {
    Lock lock(S().mutex);
    S().adapters = std::move(adapters);
}

void AdSdk::SetConsentFormRequired(std::optional<bool> required) {
    Lock lock(S().mutex);
    S().formRequired = required;
}

void AdSdk::FailNextConsentUpdate(const std::string& error) {
    Lock lock(S().mutex);
    S().failConsentUpdate = error;
}

// Letting go hands over the waiting callbacks in the order they arrived. They are swapped out
// under the lock and posted after it is released.
void AdSdk::HoldConsent(bool hold) {
    std::vector<std::function<void()>> release;
    {
        Lock lock(S().mutex);
        S().holdConsent = hold;
        if (!hold) release.swap(S().heldConsent);
    }
    for (auto& job : release) engine::MainThreadQueue::Post(std::move(job));
}

int AdSdk::ConsentFormsShown() {
    Lock lock(S().mutex);
    return S().formsShown;
}

int AdSdk::Initializations() {
    Lock lock(S().mutex);
    return S().initializations;
}

// --- ads of the default SDK ----------------------------------------------------------------

void SimAd::Load(AdFormat format, const std::string& unitId, LoadCallback onLoaded) {
    std::optional<AdError> error;
    // Before initialization the load is counted here and DecideLoad is skipped, so queued test
    // failures stay for a later request.
    if (!AdSdk::IsInitialized()) {
        Lock lock(S().mutex);
        ++S().loads[format];
        error = MakeError(kAdInvalidRequest);
    } else {
        error = AdNetwork::DecideLoad(format, unitId);
    }
    int serial;
    {
        Lock lock(S().mutex);
        // Taken for failed loads as well, so the numbers of successful ads can have gaps.
        serial = ++S().serial;
    }
    // The callback gets either an ad or an error, not both. The outcome was settled at the
    // request, so switches changed during the delay do not affect it.
    AdNetwork::After(AdNetwork::LoadDelaySeconds(), [format, serial, error, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (error) onLoaded(nullptr, error);
        else onLoaded(std::make_shared<SimAd>(format, serial), std::nullopt);
    });
}

std::string SimAd::ResponseInfo() const {
    return std::string("simulated ") + AdFormatName(format_) + " response #" + std::to_string(serial_);
}

bool SimAd::CanShowAd() const { return !destroyed_ && !expired_ && !shown_; }

void SimAd::Show(std::function<void(const AdReward&)> onReward) {
    // The delayed jobs hold only a weak pointer, so they do not keep the ad alive.
    // shared_from_this needs the ad to be owned by a shared_ptr, as SimAd::Load creates it.
    std::weak_ptr<SimAd> weak = shared_from_this();
    std::optional<AdError> error;
    if (destroyed_ || expired_) error = MakeError(kAdNotReady);
    else if (shown_) error = MakeError(kAdAlreadyShown);
    else error = AdNetwork::DecideShow(format_);
    // shown_ is still false when DecideShow refuses, so the same ad can be tried again later.
    if (error) {
        AdNetwork::After(0, [weak, e = *error] {
            if (auto ad = weak.lock(); ad && !ad->destroyed_) ad->OnAdFullScreenContentFailed.Invoke(e);
        });
        return;
    }
    shown_ = true;
    onScreen_ = true;
    AdNetwork::BeginOverlay(format_);
    const bool rewarded = format_ == AdFormat::RewardedVideo || format_ == AdFormat::RewardedInterstitial;
    // DecideReward is reached only for rewarded formats, which keeps the close-before-reward
    // switch for them.
    const bool pays = rewarded && AdNetwork::DecideReward();
    AdNetwork::After(0, [weak] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        ad->OnAdFullScreenContentOpened.Invoke();
        // A handler may destroy the ad, so the flag is read again before each further event.
        if (!ad->destroyed_) ad->OnAdImpressionRecorded.Invoke();
        if (!ad->destroyed_) ad->OnAdPaid.Invoke(1500, "USD");
    });
    AdNetwork::After(AdNetwork::ShowSeconds(), [weak, pays, onReward = std::move(onReward)] {
        // Frees the overlay before looking at the ad; otherwise an ad released while on screen
        // would block later shows.
        AdNetwork::EndOverlay();
        auto ad = weak.lock();
        if (!ad) return;
        ad->onScreen_ = false;
        if (ad->destroyed_) return;
        // The reward comes before the closed event, so a close handler can already tell whether it
        // was earned.
        if (pays && onReward) onReward(AdReward{});
        if (!ad->destroyed_) ad->OnAdFullScreenContentClosed.Invoke();
    });
}

// Ends the callbacks of this ad but not an overlay in progress: that stays until its queued job
// calls EndOverlay, so other shows are refused until then.
void SimAd::Destroy() {
    destroyed_ = true;
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdPaid.Clear();
}

// --- the alternate SDK -----------------------------------------------------------------------

bool AlternateAdSdk::ValidAppKey(const std::string& appKey) {
    // Nine characters, digits or lowercase a to f: "12345abcd" passes, while the same text in
    // capitals fails.
    if (appKey.size() != 9) return false;
    return std::all_of(appKey.begin(), appKey.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AlternateAdSdk::Init(const std::string& appKey, const std::vector<std::string>&) {
    const bool valid = ValidAppKey(appKey);
    if (!valid) engine::Log::Warning("AlternateAdSdk :: the application key is not valid; no ad will load");
    // Initialization completes even with a bad key. The problem shows up later, when AltLoad
    // reports kAdInvalidAppKey for a load.
    AdNetwork::After(AdNetwork::InitDelaySeconds(), [valid] {
        {
            Lock lock(S().mutex);
            S().altInitialized = true;
            S().altKeyValid = valid;
        }
        onInitializationCompleted.Invoke();
    });
}

bool AlternateAdSdk::IsInitialized() {
    Lock lock(S().mutex);
    return S().altInitialized;
}

namespace {

// Serves both ad slots of the alternate SDK; the member pointer picks which one inside State.
// Success raises no event, so callers find out through AltReady.
void AltLoad(AltAd State::*slot, AdFormat format, engine::Event<AdError>& onFailed) {
    std::optional<AdError> error;
    {
        Lock lock(S().mutex);
        AltAd& held = S().*slot;
        // A slot that is loading or already holds a showable ad ignores the request: it is not
        // counted and no event follows.
        if (held.loading || (held.ad && held.ad->CanShowAd())) return;
        held.loading = true;
        if (!S().altInitialized) {
            ++S().loads[format];
            error = MakeError(kAdInvalidRequest);
        } else if (!S().altKeyValid) {
            ++S().loads[format];
            error = MakeError(kAdInvalidAppKey);
        }
    }
    // The fixed id is there to pass the empty-id check in DecideLoad, as this SDK has no unit ids.
    if (!error) error = AdNetwork::DecideLoad(format, "alternate");
    int serial;
    {
        Lock lock(S().mutex);
        serial = ++S().serial;
    }
    // Capturing onFailed by reference is sound because the events passed in are static members of
    // AlternateAdSdk and outlive the job.
    AdNetwork::After(AdNetwork::LoadDelaySeconds(), [slot, format, serial, error, &onFailed] {
        {
            Lock lock(S().mutex);
            AltAd& held = S().*slot;
            held.loading = false;
            if (!error) held.ad = std::make_shared<SimAd>(format, serial);
        }
        // Raised after the lock is released and loading is cleared, so a handler can request the
        // next ad straight away.
        if (error) onFailed.Invoke(*error);
    });
}

bool AltReady(AltAd State::*slot) {
    Lock lock(S().mutex);
    const AltAd& held = S().*slot;
    return held.ad && held.ad->CanShowAd();
}

void AltShow(AltAd State::*slot, AdFormat format, const std::string& placement, engine::Event<AdError>& onShowFailed,
             engine::Event<>& onClosed, engine::Event<>* onRewarded) {
    std::optional<AdError> error;
    {
        Lock lock(S().mutex);
        // Recorded before the checks, so LastPlacement also names a show that failed.
        S().lastPlacement = placement;
        AltAd& held = S().*slot;
        if (!held.ad || !held.ad->CanShowAd()) error = MakeError(kAdNotReady);
        else error = AdNetwork::DecideShow(format);
        held.ad.reset();   // a show uses the ad up, whatever its outcome
    }
    // The ad is already gone at this point, so after a failed show the caller has to load again,
    // unlike a SimAd refused by DecideShow.
    if (error) {
        AdNetwork::After(0, [&onShowFailed, e = *error] { onShowFailed.Invoke(e); });
        return;
    }
    AdNetwork::BeginOverlay(format);
    // A null onRewarded marks an interstitial, and the short circuit then leaves the
    // close-before-reward switch alone.
    const bool pays = onRewarded && AdNetwork::DecideReward();
    AdNetwork::After(AdNetwork::ShowSeconds(), [&onClosed, onRewarded, pays] {
        // The overlay ends before the events, so a handler may start another show; the reward is
        // raised before the close.
        AdNetwork::EndOverlay();
        if (pays) onRewarded->Invoke();
        onClosed.Invoke();
    });
}

} // namespace

void AlternateAdSdk::LoadInterstitial() { AltLoad(&State::altInterstitial, AdFormat::Interstitial, onInterstitialAdLoadFailed); }
bool AlternateAdSdk::IsInterstitialReady() { return AltReady(&State::altInterstitial); }
void AlternateAdSdk::ShowInterstitial(const std::string& placementName) {
    AltShow(&State::altInterstitial, AdFormat::Interstitial, placementName, onInterstitialAdShowFailed,
            onInterstitialAdClosed, nullptr);
}
void AlternateAdSdk::LoadRewardedVideo() { AltLoad(&State::altRewarded, AdFormat::RewardedVideo, onRewardedVideoAdLoadFailed); }
bool AlternateAdSdk::IsRewardedVideoAvailable() { return AltReady(&State::altRewarded); }
void AlternateAdSdk::ShowRewardedVideo(const std::string& placementName) {
    AltShow(&State::altRewarded, AdFormat::RewardedVideo, placementName, onRewardedVideoAdShowFailed,
            onRewardedVideoAdClosed, &onRewardedVideoAdRewarded);
}

// Takes effect at once, with no delay and no call to DecideLoad, so forced failures and the fill
// rate do not touch banners.
void AlternateAdSdk::LoadBanner(BannerPosition position) {
    Lock lock(S().mutex);
    S().banner = position;
    ++S().loads[AdFormat::Banner];
}

void AlternateAdSdk::HideBanner() {
    Lock lock(S().mutex);
    S().banner.reset();
}

std::optional<BannerPosition> AlternateAdSdk::Banner() {
    Lock lock(S().mutex);
    return S().banner;
}

void AlternateAdSdk::OnApplicationPause(bool isPaused) {
    Lock lock(S().mutex);
    // Only stores the flag; queued jobs still come due while it is set.
    S().paused = isPaused;
}

bool AlternateAdSdk::Paused() {
    Lock lock(S().mutex);
    return S().paused;
}

std::string AlternateAdSdk::LastPlacement() {
    Lock lock(S().mutex);
    return S().lastPlacement;
}

} // namespace platform
