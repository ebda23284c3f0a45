#pragma once
// The changelog window: one line per news key of a version's changelog, the
// lines sharing the container's height from the top down.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "framework/UILayersController.h"

struct ChangelogData;

class UIWhatsNewWindow : public engine::Component {
public:
    engine::Ref<engine::RectTransform> textContainer;
    std::string whatsNewTemplate = "UI/WhatsNewLine";
    float lastPositionY = 0.0f;
    UILayer layer;

    void Start() override;
    void SetChangelog(const ChangelogData& data);
    void CloseWindow();

private:
    engine::Ref<UILayersController> layers_;
};
