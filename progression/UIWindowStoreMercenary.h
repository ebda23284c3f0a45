#pragma once
// The details of one mercenary before it is bought. OK does nothing for one
// already owned or not yet unlocked by the map; with too few gems it opens the
// Crystals panel and stays open.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "progression/StoreConfirmWindow.h"

class UIStoreMenu;

class UIWindowStoreMercenary : public StoreConfirmWindow {
public:
    engine::Ref<engine::Text> textMercenaryTitle, textMercenaryPrice;
    engine::Ref<engine::Image> imageMercenary;
    std::vector<std::string> spriteMercenary;   // by mercenary index
    engine::Ref<UIStoreMenu> uiStoreMenu;
    int mercenaryIndex = 0;

    void Initialize(UIStoreMenu* menu, int index);
    void ButtonOk();
};
