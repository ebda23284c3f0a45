/*
 * Keeps one process-wide table of builders by path and runs them to make object trees. An unknown
 * path, a missing engine or a builder that throws is logged and gives null. The overload with a
 * position runs the plain one and then places the result.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <map>

#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::map<std::string, TemplateBuilder>& Templates() {
    // Made on first use, so a registration that runs during static initialisation finds the table
    // ready.
    static std::map<std::string, TemplateBuilder> templates;
    return templates;
}
} // namespace

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path a second time replaces its builder.
    Templates()[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) > 0; }

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> out;
    for (auto& [path, b] : Templates()) out.push_back(path);
    return out;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Error("Resources: no template at '" + path + "'");
        return nullptr;
    }
    if (!Engine::Current()) {
        Log::Error("Resources: no engine to instantiate '" + path + "' in");
        return nullptr;
    }
    TemplateBuilder builder = it->second;  // a builder may register templates itself
    // Stays open through the builder's call and closes on every way out, a throw included.
    Engine::BuildScope scope;
    try {
        return builder(parent);
    } catch (const std::exception& e) {
        Log::Error("Resources: template '" + path + "' failed to build: " + e.what());
        return nullptr;
    } catch (...) {
        Log::Error("Resources: template '" + path + "' failed to build");
        return nullptr;
    }
}

GameObject* Resources::Instantiate(const std::string& path, Vec3 position, Quaternion rotation, Transform* parent) {
    // Wraps the inner call's own scope, so the position and rotation are set before the outermost
    // scope closes.
    Engine::BuildScope scope;
    GameObject* go = Instantiate(path, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto text = DataFiles::ReadDataAsset(path);
    if (!text) Log::Error("Resources: no data asset at '" + path + "'");
    return text;
}

void Resources::ClearTemplates() { Templates().clear(); }

} // namespace engine
