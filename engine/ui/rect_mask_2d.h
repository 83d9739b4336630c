#pragma once
// RectMask2D: clips everything below its object to its rect (its bounds when turned), for drawing
// and for pointer input alike — a scrolled-away list entry neither shows nor takes clicks. Masks
// nest: the clip is where all of them overlap.

#include "engine/component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
