/*
 * Shows the engine's log inside the running program and keeps two JSON configurations that its
 * toggles edit. Awake loads the configurations, builds a fixed set of row objects and subscribes
 * to the log; Start then builds the toggles from the loaded values. Each captured line goes into
 * stashedLogs, RefreshLogs copies the ones that pass the filters into filteredLogs, and the
 * scrollbar decides which stretch of those the rows display. Row clicks and the clipboard copy
 * index into filteredLogs, so their numbers refer to the last refresh. Edits to the configurations
 * stay in memory until the application loses focus.
 */
#include "devtools/TarvelReporter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "devtools/DebugCommanderBehaviour.h"
#include "engine/Clipboard.h"
#include "engine/DurableFile.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Toggle.h"
#include "framework/TarvelInjector.h"
#include "platform/DataFolder.h"

namespace {

// The limit handed to DurableFile::Read for both configuration files.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// Only a regular file of bounded size; one that does not read is kept aside
// before the next write replaces it.
std::optional<std::string> ReadFile(const std::string& path) {
    engine::DurableFile::ReadResult read = engine::DurableFile::Read(path, kMaxFileBytes);
    // A missing file returns here with an empty optional and no warning, since a fresh data folder
    // is normal.
    if (read.text || read.missing) return read.text;
    const std::string aside = engine::DurableFile::KeepAside(path);
    engine::Log::Warning("cannot read " + path + " (" + read.error + ")" + (aside.empty() ? "" : "; kept as " + aside));
    return std::nullopt;
}

// Written whole and synced, so a crash or a power cut never leaves half a file.
void WriteFile(const std::string& path, const std::string& text) {
    // Write returns an empty string on success and the reason otherwise. A failure is only logged,
    // so callers carry on with their values in memory.
    const std::string why = engine::DurableFile::Write(path, text);
    if (!why.empty()) engine::Log::Warning("cannot write " + path + ": " + why);
}

// Three outcomes: no value when the file is missing or could not be read, a default JsonValue when
// its text does not parse as an object, and the parsed object otherwise. Callers therefore test
// both the optional and IsObject before looking anything up.
std::optional<engine::JsonValue> ReadObject(const std::string& path) {
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    engine::JsonParseOptions options;
    options.source = path;
    auto parsed = engine::Json::ParseObject(*text, options);
    if (!parsed) {
        // Present but unreadable: the defaults, and the file kept for whoever wrote it.
        engine::DurableFile::KeepAside(path);
        return engine::JsonValue();
    }
    return parsed.value;
}

} // namespace

// --- the two files ----------------------------------------------------------------

TarvelReporter::DebugConfiguration TarvelReporter::debugConfiguration;
// Both configurations are static, so they are shared by all reporters and outlive the component.
// Awake replaces them with what the disk holds, dropping edits not yet saved.
TarvelReporter::CommanderConfiguration TarvelReporter::commanderConfiguration;

std::string TarvelReporter::DebugConfigurationPath() { return platform::DataFolder() + "/DebugConfiguration.json"; }
std::string TarvelReporter::CommanderConfigurationPath() {
    return platform::DataFolder() + "/CommanderConfiguration.json";
}

const std::vector<std::pair<const char*, bool TarvelReporter::DebugConfiguration::*>>&
TarvelReporter::DebugConfiguration::Members() {
    using D = DebugConfiguration;
    // Loading, saving and the settings toggles all loop over this table, so a flag left out of it
    // is neither stored nor shown. The names are the keys in the file: after a rename, a value
    // saved under the old key is no longer found and the default applies. The order here is also
    // the order of the toggles.
    static const std::vector<std::pair<const char*, bool D::*>> members = {
        {"debugEnabled", &D::debugEnabled},
        {"debugGeoLocation", &D::debugGeoLocation},
        {"debugLocalNotifications", &D::debugLocalNotifications},
        {"debugTimeRetriever", &D::debugTimeRetriever},
        {"debugAnalytics", &D::debugAnalytics},
        {"debugRemoteConfig", &D::debugRemoteConfig},
        {"debugGameServices", &D::debugGameServices},
        {"debugIosGameServices", &D::debugIosGameServices},
        {"debugInternalGameServices", &D::debugInternalGameServices},
        {"debugAds", &D::debugAds},
        {"debugIAPs", &D::debugIAPs},
    };
    return members;
}

TarvelReporter::DebugConfiguration TarvelReporter::DebugConfiguration::LoadDebugConfiguration() {
    DebugConfiguration config;
    auto json = ReadObject(DebugConfigurationPath());
    if (!json || !json->IsObject()) return config;
    // Flags are taken one by one over the defaults. A name that is absent, or whose value gives no
    // bool, leaves its flag as constructed: a file with just {"debugAds": true} changes debugAds
    // alone.
    for (const auto& [name, member] : Members())
        if (const engine::JsonValue* v = json->Find(name))
            if (auto b = v->AsBool()) config.*member = *b;
    return config;
}

void TarvelReporter::DebugConfiguration::SaveDebugConfiguration() {
    engine::JsonWriter w;
    // Takes the shared static configuration and writes all listed flags, also those still at their
    // default.
    for (const auto& [name, member] : Members()) w.Bool(name, debugConfiguration.*member);
    WriteFile(DebugConfigurationPath(), w.Text());
}

TarvelReporter::CommanderConfiguration TarvelReporter::CommanderConfiguration::LoadCommanderConfiguration() {
    CommanderConfiguration config;
    // No file yet (a fresh data folder) is an empty list, read: the console's
    // toggles then add to it instead of the next refresh reading it again.
    config.loaded = true;
    // Entries that give no string are skipped; the rest keep their order, and duplicates are not
    // removed.
    auto json = ReadObject(CommanderConfigurationPath());
    if (!json) return config;
    // A file without the list counts as an empty list, as a missing file does.
    if (json->IsObject())
        if (const engine::JsonValue* list = json->Find("enabledDebugCommands"); list && list->IsArray())
            for (const engine::JsonValue& item : list->Items())
                if (auto name = item.AsString()) config.enabledDebugCommands.push_back(*name);
    return config;
}

void TarvelReporter::CommanderConfiguration::SaveCommanderConfiguration() {
    engine::JsonArrayWriter list;
    for (const std::string& name : commanderConfiguration.enabledDebugCommands) list.String(name);
    engine::JsonWriter w;
    // "loaded" is written but not read back: LoadCommanderConfiguration sets it to true itself.
    w.Bool("loaded", commanderConfiguration.loaded).Array("enabledDebugCommands", list);
    WriteFile(CommanderConfigurationPath(), w.Text());
}

void TarvelReporter::ResetStaticState() {
    // Returns both statics to their constructed defaults in memory; the files are not touched.
    debugConfiguration = DebugConfiguration();
    commanderConfiguration = CommanderConfiguration();
}

// --- life ---------------------------------------------------------------------------

void TarvelReporter::Awake() {
    // Loaded before anything else because Start sets its toggles from these values.
    debugConfiguration = DebugConfiguration::LoadDebugConfiguration();
    commanderConfiguration = CommanderConfiguration::LoadCommanderConfiguration();
    engine::DontDestroyOnLoad(gameObject());
    stashedLogs.clear();
    filteredLogs.clear();
    if (container) container->SetActive(false);
    if (extraInfo) extraInfo->SetActive(false);
    counters.fill(0);
    logFilter.fill(true);
    logTextCounts = kRows;
    lastIndex = 0;

    logContainerImages.clear();
    logTexts.clear();
    // Without a container or template no rows are made. Capture and counting still work, and
    // RefreshLogs then has no rows to fill.
    if (logsContainer && engine::Resources::HasTemplate(textTemplate)) {
        float y = 0;
        for (int i = 0; i < logTextCounts; ++i) {
            engine::GameObject* row = engine::Resources::Instantiate(textTemplate, logsContainer->transform());
            row->name = "LogRow_" + std::to_string(i);
            auto* rect = engine::RectTransform::Of(row);
            rect->SetAnchoredPosition({0, y});
            // Rows are stacked downwards by their own height: with a height of 30 they sit at 0,
            // -30, -60 and so on.
            y -= rect->size().y;
            logContainerImages.emplace_back(row->GetComponent<engine::Image>());
            engine::Transform* text = row->transform()->Find("Text");
            // A null is added when the text is absent, as for the image above, so that index i
            // means the same row in both lists. RefreshLogs relies on their equal length.
            logTexts.emplace_back(text ? text->gameObject()->GetComponent<engine::Text>() : nullptr);
            if (engine::Transform* button = row->transform()->Find("Button"))
                if (auto* b = button->gameObject()->GetComponent<engine::Button>()) {
                    button->gameObject()->name = "ShowExtraInfo_" + std::to_string(i);
                    // Captures the row number, not a log entry, because the rows are reused for
                    // whatever page is showing; ShowExtraInfo adds the offset at the time of the
                    // click.
                    b->onClick.Add([this, i] { ShowExtraInfo(i); });
                }
        }
    }

    if (debugEnableDisable) debugEnableDisable->switchSignal.AddCallback(engine::Bind(this, &TarvelReporter::OnContainerSwitch));
    if (scrollbar) scrollbar->onValueChanged.Add([this](float) { RefreshLogs(); });
    // Must be set before the listener is added: LogMessage drops lines whose thread differs from
    // this one.
    mainThread_ = std::this_thread::get_id();
    listener_ = engine::Log::AddListener([this](const engine::LogEntry& entry) {
        // The three engine levels map to Error, Warning and Log, so Assert and Exception entries
        // do not arise from this listener.
        int type = entry.level == engine::LogLevel::Error ? Error : entry.level == engine::LogLevel::Warning ? Warning : Log;
        LogMessage(entry.text, entry.stack, type);
    });
    RefreshCounters();
}

void TarvelReporter::Start() {
    if (settingsContainer && engine::Resources::HasTemplate(settingsToggleTemplate)) {
        for (const auto& [name, member] : DebugConfiguration::Members()) {
            engine::GameObject* go = engine::Resources::Instantiate(settingsToggleTemplate, settingsContainer->transform());
            go->name = std::string("Setting_") + name;
            if (engine::Transform* t = go->transform()->Find("Text"))
                if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->text = name;
            if (auto* toggle = go->GetComponent<engine::Toggle>()) {
                // Set without notifying, so that displaying the stored value does not count as an
                // edit.
                toggle->SetIsOnWithoutNotify(debugConfiguration.*member);
                auto m = member;
                // The callback keeps its own copy of the pointer to member and writes to the
                // shared configuration, so it does not depend on the loop variables.
                toggle->onValueChanged.Add([m](bool on) { debugConfiguration.*m = on; });
            }
        }
    }
    // The command panel has to be in the registry by now. If it is not, the command toggles are
    // left out and the list from the file stays as loaded.
    DebugCommanderBehaviour* panel = TarvelInjector::the().InjectInstance<DebugCommanderBehaviour>();
    if (panel && debugCommanderContainer && engine::Resources::HasTemplate(debugCommanderToggleTemplate)) {
        for (const auto& holder : panel->commandHolders) {
            std::string name = holder->ClassName();
            engine::GameObject* go = engine::Resources::Instantiate(debugCommanderToggleTemplate, debugCommanderContainer->transform());
            go->name = "Toggle_" + name;
            if (engine::Transform* t = go->transform()->Find("Text"))
                if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->text = name;
            if (auto* toggle = go->GetComponent<engine::Toggle>()) {
                toggle->SetIsOnWithoutNotify(holder->enabled);
                toggle->onValueChanged.Add([name](bool on) {
                    auto& list = commanderConfiguration.enabledDebugCommands;
                    // A toggle changes only the list of names, not the holder's enabled flag.
                    // Switching off erases all equal entries, so a name that the file held twice
                    // goes completely.
                    if (on) list.push_back(name);
                    else std::erase(list, name);
                });
            }
        }
    }
}

void TarvelReporter::OnDestroy() {
    // The listener captures this, so it has to go before the object does. -1 stands for no
    // listener, which also makes a second call harmless for the log.
    if (listener_ >= 0) engine::Log::RemoveListener(listener_);
    listener_ = -1;
    // The new Bind object stands for the same target and method as the one added in Awake;
    // SignalsTest exercises removal of this kind.
    if (debugEnableDisable)
        debugEnableDisable->switchSignal.RemoveCallback(engine::Bind(this, &TarvelReporter::OnContainerSwitch));
}

void TarvelReporter::OnApplicationFocus(bool hasFocus) {
    // Saves when focus is lost and does nothing when it returns.
    if (hasFocus) return;
    DebugConfiguration::SaveDebugConfiguration();
    CommanderConfiguration::SaveCommanderConfiguration();
}

void TarvelReporter::Update() {
    // A running average that moves a tenth of the way to the newest frame time, so the text does
    // not flicker. From 0.016 s, one frame of 0.116 s gives 0.026 s, shown as about 26.0 ms and 38
    // fps. The test for a positive value avoids dividing by zero.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (FPSText && deltaTime > 0)
        FPSText->text = engine::Numbers::Fixed(deltaTime * 1000.0f, 1) + " ms (" + engine::Numbers::Fixed(1.0f / deltaTime, 0) + " fps)";
}

// --- capture, page and filters ----------------------------------------------------------

void TarvelReporter::LogMessage(const std::string& message, const std::string& stackTrace, int type) {
    // Lines from worker threads and lines written while one is taken in stay out.
    if (std::this_thread::get_id() != mainThread_ || capturing_) return;
    // Held until the refresh ends. A line logged by the interface update would otherwise come back
    // in here and change stashedLogs while RefreshLogs is walking it.
    capturing_ = true;
    stashedLogs.push_back({message, stackTrace, type, lastIndex});
    lastIndex += 1;
    // A type outside the counters is still stashed and can be shown; it just is not counted.
    if (type >= 0 && type < static_cast<int>(counters.size())) counters[static_cast<size_t>(type)] += 1;
    RefreshCounters();
    // A hidden panel costs no rebuild per line; OnContainerSwitch refreshes when it is opened.
    if (container && container->activeInHierarchy()) RefreshLogs();
    capturing_ = false;
}

void TarvelReporter::RefreshCounters() {
    if (textCounters[0]) textCounters[0]->text = std::to_string(counters[Log]);
    if (textCounters[1]) textCounters[1]->text = std::to_string(counters[Warning]);
    if (textCounters[2]) textCounters[2]->text = std::to_string(counters[Error] + counters[Exception]);
}

// Folds message types into the three filter slots: 0 for plain lines and unknown types, 1 for
// warnings, 2 for errors, asserts and exceptions. The result indexes logFilter.
int TarvelReporter::FilterSlot(int type) {
    switch (type) {
    case Warning: return 1;
    case Error:
    case Assert:
    case Exception: return 2;
    default: return 0;
    }
}

// Unlike the filter, this keeps errors, asserts and exceptions apart, with reds of 0.8, 0.9 and 1.
// An unknown type gets opaque white.
engine::Color TarvelReporter::RowColor(int type) {
    switch (type) {
    case Error: return {0.8f, 0, 0, 0.7f};
    case Assert: return {0.9f, 0, 0, 0.7f};
    case Warning: return {1, 0.9f, 0, 0.7f};
    case Log: return {0, 0, 0, 0.7f};
    case Exception: return {1, 0, 0, 0.7f};
    default: return {1, 1, 1, 1};
    }
}

int TarvelReporter::PageOffset() const {
    int n = static_cast<int>(filteredLogs.size());
    float value = scrollbar ? scrollbar->value() : 0.0f;
    // Turns the scrollbar value into the index of the first entry shown, rounding up. With kRows +
    // 10 filtered entries and a value of 0.25, 2.5 becomes 3. If the entries fit on one page the
    // range is 0 and so is the offset.
    int raw = static_cast<int>(std::ceil(value * static_cast<float>(std::max(n - kRows, 0))));
    int v = 0;
    for (const LogData& d : stashedLogs)
        if (logFilter[static_cast<size_t>(FilterSlot(d.type))]) ++v;
    // The second limit counts the stashed lines that pass the filters now, as filteredLogs may be
    // older than the stash while the panel is hidden. It keeps the offset from going past the last
    // full page.
    return std::min(raw, std::max(v - kRows, 0));
}

void TarvelReporter::RefreshLogs() {
    filteredLogs.clear();
    for (const LogData& d : stashedLogs)
        if (logFilter[static_cast<size_t>(FilterSlot(d.type))]) filteredLogs.push_back(d);
    // Has to follow the rebuild above, because PageOffset reads the size of filteredLogs.
    int offset = PageOffset();
    int rows = static_cast<int>(logTexts.size());
    int i = 0;
    for (; offset + i < static_cast<int>(filteredLogs.size()) && i < kRows && i < rows; ++i) {
        const LogData& d = filteredLogs[static_cast<size_t>(offset + i)];
        if (auto* img = logContainerImages[static_cast<size_t>(i)].get()) {
            img->gameObject()->SetActive(true);
            img->color = RowColor(d.type);
        }
        if (auto* text = logTexts[static_cast<size_t>(i)].get()) text->text = d.message;
    }
    // Goes on from the row where the first loop stopped and hides the rest: with three entries,
    // row 3 and those after it are switched off.
    for (; i < rows; ++i)
        if (auto* img = logContainerImages[static_cast<size_t>(i)].get()) img->gameObject()->SetActive(false);
    // The handle's size is the share of entries that fit on a page, so twice kRows gives 0.5. The
    // empty case is set to 1 to avoid a division by zero.
    if (scrollbar) scrollbar->SetSize(filteredLogs.empty() ? 1.0f
                                                           : std::min(1.0f, static_cast<float>(kRows) /
                                                                                static_cast<float>(filteredLogs.size())));
}

void TarvelReporter::ToggleFilterLog(int logLevel) {
    // logLevel is a filter slot as FilterSlot returns it, not a message type: 2 switches errors,
    // asserts and exceptions together.
    if (logLevel < 0 || logLevel >= static_cast<int>(logFilter.size()))
        throw std::out_of_range("log filter " + std::to_string(logLevel) + " out of range");
    auto slot = static_cast<size_t>(logLevel);
    logFilter[slot] = !logFilter[slot];
    if (engine::Button* b = buttonLogTypes[slot].get())
        if (auto* img = b->gameObject()->GetComponent<engine::Image>())
            img->color = logFilter[slot] ? b->colors.normalColor : b->colors.disabledColor;
    RefreshLogs();
}

void TarvelReporter::Clear() {
    // Emptied before RefreshLogs, which then clears filteredLogs and hides the rows. lastIndex is
    // left alone, so numbering continues over a clear.
    stashedLogs.clear();
    counters.fill(0);
    RefreshLogs();
    RefreshCounters();
}

void TarvelReporter::ShowExtraInfo(int i) {
    // Row number plus page offset: row 2 on a page that starts at entry 3 selects entry 5.
    int index = i + PageOffset();
    if (index < 0 || index >= static_cast<int>(filteredLogs.size()))
        throw std::out_of_range("log entry " + std::to_string(index) + " out of range");
    selectedLogIndex = index;
    const LogData& d = filteredLogs[static_cast<size_t>(index)];
    if (extraInfoTitle) extraInfoTitle->text = d.message;
    if (extraInfoStack) extraInfoStack->text = d.stackTrace;
    if (extraInfo) extraInfo->SetActive(true);
}

void TarvelReporter::CopySelectedLogToClipboard() {
    // Checked again here because a clear or a filter change may have shortened filteredLogs since
    // the row was chosen.
    if (selectedLogIndex < 0 || selectedLogIndex >= static_cast<int>(filteredLogs.size()))
        throw std::out_of_range("log entry " + std::to_string(selectedLogIndex) + " out of range");
    const LogData& d = filteredLogs[static_cast<size_t>(selectedLogIndex)];
    engine::Clipboard::SetText(d.message + "\n\n" + d.stackTrace);
}

void TarvelReporter::OnContainerSwitch(bool value) {
    // Catches up on lines that arrived while the panel was hidden.
    if (value) RefreshLogs();
}

void TarvelReporter::BeginDrag() { dragging = true; }

void TarvelReporter::Drag(engine::Vec2 delta) {
    int height = engine::Screen::height();
    // A drag over the full screen height changes the value by 1, so 108 pixels of 1080 add 0.1.
    // The value is set without notifying because the refresh follows directly; the scrollbar's own
    // callback would repeat it.
    if (scrollbar && height > 0) scrollbar->SetValueWithoutNotify(scrollbar->value() + delta.y / static_cast<float>(height));
    RefreshLogs();
}

void TarvelReporter::EndDrag() { dragging = false; }

// The drag area only passes pointer events on, and ignores them when it has no reporter.
void TarvelReporterDragArea::OnBeginDrag(engine::PointerEventData& e) {
    if (reporter) reporter->BeginDrag();
}
void TarvelReporterDragArea::OnDrag(engine::PointerEventData& e) {
    if (reporter) reporter->Drag(e.delta);
}
void TarvelReporterDragArea::OnEndDrag(engine::PointerEventData& e) {
    if (reporter) reporter->EndDrag();
}
