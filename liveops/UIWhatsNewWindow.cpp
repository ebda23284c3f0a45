/*
 * Opens the changelog window on its own layer and fills it with localised lines. SetChangelog
 * divides the container's height evenly and steps downwards as it creates each line, while Start
 * and CloseWindow deal only with the layer stack.
 */
#include "liveops/UIWhatsNewWindow.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/TarvelInjector.h"
#include "state/ChangelogData.h"

void UIWhatsNewWindow::Start() {
    layers_ = TarvelInjector::the().InjectInstance<UILayersController>();
    if (UILayersController* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
}

void UIWhatsNewWindow::SetChangelog(const ChangelogData& data) {
    engine::RectTransform* container = textContainer.get();
    // The empty check also protects the division by the number of keys below.
    if (!container || data.whatsNewKeys.empty()) return;
    const engine::Vec2 size = container->size();
    // With a height of 300 and four keys each line gets 75, and the lines sit at 0, -75, -150 and
    // -225 when lastPositionY starts at 0.
    const float lineHeight = size.y / static_cast<float>(data.whatsNewKeys.size());
    for (const std::string& key : data.whatsNewKeys) {
        engine::GameObject* line = engine::Resources::Instantiate(whatsNewTemplate, container->transform());
        if (!line) return;
        if (auto* rect = line->GetComponent<engine::RectTransform>()) {
            rect->sizeDelta = {size.x, lineHeight};
            rect->SetAnchoredPosition({rect->anchoredPosition().x, lastPositionY});
        }
        if (auto* text = line->GetComponentInChildren<engine::Text>(true)) text->text = engine::Localization::Get(key);
        // The offset is a field, so it carries over from one call to the next.
        lastPositionY -= lineHeight;
    }
}

void UIWhatsNewWindow::CloseWindow() {
    if (UILayersController* layers = layers_.get()) layers->CloseLayer(layers->currentLayer(), false);
}
