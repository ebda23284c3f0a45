/*
 * Plays one-shot clips by passing audio sources between two lists. PlaySoundClip gets a source
 * through TakeSource, which enters it in playingSources, and Update moves it to idleSources once
 * it has stopped. The component registers itself with the injector while it exists.
 */
#include "framework/GlobalSFX.h"

#include "engine/GameObject.h"
#include "framework/TarvelInjector.h"
#include "state/PlayerSaveController.h"

void GlobalSFX::Awake() { TarvelInjector::the().SetObject<GlobalSFX>(this); }

void GlobalSFX::OnDestroy() {
    // Only our own registration goes: a newer one stays.
    if (TarvelInjector::the().InjectInstance<GlobalSFX>() == this) TarvelInjector::the().RemoveObject<GlobalSFX>(false);
}

engine::AudioSource* GlobalSFX::TakeSource() {
    engine::AudioSource* source = nullptr;
    // References whose source has been destroyed read null and are dropped here until a live one
    // turns up or the queue is empty.
    while (!idleSources.empty() && !source) {
        source = idleSources.front().get();
        idleSources.pop_front();
    }
    if (source) {
        source->gameObject()->SetActive(true);
    } else {
        auto* go = engine::GameObject::Create("Global Sound #" + std::to_string(lastSoundID++), transform());
        source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    playingSources.push_back(source);
    return source;
}

void GlobalSFX::PlaySoundClip(const engine::AudioClip* clip, engine::Vec3 position, float volume) {
    if (!PlayerSaveController::isSfx || !clip) return;
    engine::AudioSource* source = TakeSource();
    // A reused source still carries its last clip's settings, so they are set again before Play.
    source->transform()->SetPosition(position);
    source->clip = clip;
    source->loop = false;
    source->volume = volume;
    source->Play();
}

void GlobalSFX::Update() {
    for (auto it = playingSources.begin(); it != playingSources.end();) {
        engine::AudioSource* source = it->get();
        if (source && source->isPlaying()) {
            ++it;
            continue;
        }
        if (source) {
            source->gameObject()->SetActive(false);
            idleSources.push_back(source);
        }
        // erase yields the next element, so the iterator must not be advanced here as well. A null
        // reference is erased without going idle.
        it = playingSources.erase(it);
    }
}
