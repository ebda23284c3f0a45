#pragma once
// The first-run tutorial's hints, registered under the paths the tutorial and
// the display open them by: "Canvas/Tutorial/CanvasTutorial_" 0 to 27 (hints 0,
// 4, 10 and 24 are message windows of their own index, hint 27 the final
// message, index 26), the free-standing messages of the first army and
// elephant waves, the speed-button hint, the swiping hand, and the glow ringed
// round a display button.
namespace content {

inline constexpr const char* kTutorialHintPath = "Canvas/Tutorial/CanvasTutorial_";
inline constexpr int kTutorialHints = 28;

void RegisterTutorialTemplates();

} // namespace content
