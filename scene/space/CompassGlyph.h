#pragma once

// The three coloured axes of both compasses, each axis 2 units long: x red
// with a bar at its positive end and a cross at its negative one, y green
// with one cone, z yellow with a cone at each end. The y cone sits at
// (0, greenConeY, 0) turned by greenConeAngle degrees about x: the corner
// compass points it down, the one inside the scene up.
void DrawCompassAxes(float greenConeY, float greenConeAngle);
