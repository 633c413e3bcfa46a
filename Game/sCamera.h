/*
 * Bundles a camera's motion with its lens; the default view angle is 45 degrees.
 */
#pragma once

#include <Graphics/Math.h>

namespace tevrak
{
    struct sCamera
    {
        Graphics::sMotionState motion;
        float fieldOfViewY = 0.7853982f;  // radians, vertical
        float nearDistance = 0.1f;
        float farDistance = 100.0f;
    };
}
