#pragma once
// Resources by path: templates (C++ builders registered by content under the
// path the game loads them by) and data assets (files under the content data
// folder). An unknown path is a logged failure that gives null, never a crash.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

// Builds a fresh object tree and returns its root. The root's active state is
// the template's: a builder that makes it inactive gives an inactive copy.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Resources {
public:
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    static std::vector<std::string> TemplatePaths();   // sorted

    // A new copy of the template; its components wake once the whole tree is built.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, Vec3 position, Quaternion rotation,
                                   Transform* parent = nullptr);

    // The text of a data asset ("Data/RemoteConfigDefaults").
    static std::optional<std::string> LoadText(const std::string& path);

    static void ClearTemplates();   // tests
};

} // namespace engine
