/*
 * One macro generates the classes. Set picks a Text overload by the type of its parameter at
 * compile time, and SetProperty then makes the SDK call. The classes store no value, so each Set
 * goes to the SDK even when the text is unchanged. AnalyticsManager::StartLoading sets four of
 * these properties.
 */
#pragma once
// The user properties the game sets: one class each, a plain singleton whose
// Set turns the value into text and hands it to the analytics SDK. A failing
// set is logged and dropped. Hero2UserProperty writes "Hero1", as the backend
// has always received it.
#include <string>

#include "framework/SingletonClass.h"

namespace analytic_user_properties_detail {
void SetProperty(const char* name, const std::string& value);
std::string Text(bool value);
std::string Text(int value);
// Returns the caller's own string without a copy, which holds because Set's argument outlives the
// SetProperty call. A bare literal passed to Text would pick the bool overload, as a pointer
// converts to bool before it becomes a std::string. Set avoids this: its const std::string&
// parameter makes the string first.
inline const std::string& Text(const std::string& value) { return value; }
} // namespace analytic_user_properties_detail

#define ORVANTHE_USER_PROPERTY(Class, ValueType, PropertyText)                           \
    class Class : public SingletonClass<Class> {                                         \
    public:                                                                              \
        static constexpr const char* PropertyName = PropertyText;                        \
        void Set(ValueType value) {                                                      \
            analytic_user_properties_detail::SetProperty(PropertyName,                   \
                                                         analytic_user_properties_detail::Text(value)); \
        }                                                                                \
    };

// The middle column decides the text form: bool and int values are converted, strings go out
// exactly as the caller wrote them.
ORVANTHE_USER_PROPERTY(BankUnlockedUserProperty, bool, "Bank_Unlocked")
ORVANTHE_USER_PROPERTY(CitiesConqueredUserProperty, int, "Cities_Conquered")
ORVANTHE_USER_PROPERTY(ColliseumUnlockedUserProperty, bool, "Coliseum_Unlocked")
ORVANTHE_USER_PROPERTY(DebugBuildUserProperty, const std::string&, "Debug_Enabled")
ORVANTHE_USER_PROPERTY(EgyptiansUnlockedUserProperty, bool, "Egyptians_Unlocked")
ORVANTHE_USER_PROPERTY(ExperimentIdUserProperty, const std::string&, "Experiment_id")
ORVANTHE_USER_PROPERTY(Hero1UserProperty, const std::string&, "Hero1")
ORVANTHE_USER_PROPERTY(Hero2UserProperty, const std::string&, "Hero1")
ORVANTHE_USER_PROPERTY(HeroesUnlockedUserProperty, bool, "Heroes_Unlocked")
ORVANTHE_USER_PROPERTY(HeroesUserProperty, int, "Heroes")
ORVANTHE_USER_PROPERTY(MercenariesUserProperty, int, "Mercenaries")
ORVANTHE_USER_PROPERTY(MusicUserProperty, const std::string&, "Music_Enable")
ORVANTHE_USER_PROPERTY(SfxUserProperty, const std::string&, "SFX_Enable")
ORVANTHE_USER_PROPERTY(SignUpMethodUserProperty, const std::string&, "sign_up_method")
ORVANTHE_USER_PROPERTY(VipUserUserProperty, const std::string&, "User_Vip")
ORVANTHE_USER_PROPERTY(WavesCompletedUserProperty, int, "Waves_Completed")

#undef ORVANTHE_USER_PROPERTY
