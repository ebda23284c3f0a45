#pragma once
// Sizes its object to what it holds: the preferred size of the layout group or
// text on the same object (a scroll list's content grows with its items).
#include "engine/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };   // MinSize acts as PreferredSize
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

} // namespace engine
