#pragma once
// The heroes' and the arena's content: the heroes window "UI/Heroes" with its
// rows and preview stage, the preview figures "Soldiers/Heroes/Hero_...", the
// recruit pop-up and banners under "Canvas/Character/", the skin reward
// "UI/Colliseum/CanvasNewSkin", the arena window "UI/Colliseum" with its cards,
// the story "Canvas/CanvasEventStory", the hero-required pop-up and the arena
// button on the main scene; and the composition that puts both subsystems in
// the running game (the arena manager, the hero hooks).
#include <string>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine

namespace content {

void RegisterHeroAndArenaTemplates();

// The portrait sprites, by hero record index and by mercenary index.
std::vector<std::string> HeroPortraits();
std::vector<std::string> MercenaryPortraits();

// The look carriers of a battle hero figure (its SkinChanger and RepairSkin).
void AddSkinParts(engine::GameObject* hero);

} // namespace content
