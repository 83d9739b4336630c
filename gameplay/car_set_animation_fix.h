#pragma once
// CarSetAnimationFix: on the driver; FixSetPos (bound to an animation event or a control) puts the
// driver back on the seat point of the car its drive component is driving.

#include "engine/component.h"

class CarSetAnimationFix : public engine::Component {
 public:
  void FixSetPos();
};
