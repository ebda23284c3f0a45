/*
 * Reads the store once, falling back to defaultValue; an object without a slider is left alone.
 */
#include "framework/SliderSetPrefsFloat.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Slider.h"

void SliderSetPrefsFloat::Awake() {
    if (auto* slider = GetComponent<engine::Slider>()) slider->SetValue(engine::PlayerPrefs::GetFloat(key, defaultValue));
}
