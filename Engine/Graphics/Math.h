#pragma once

// Points are column vectors and matrices are stored column after column, the translation in floats 12 to 14.
// The world is right-handed; a camera looks along its own -z with +y up, and projected depth runs from 0 at
// the near plane to 1 at the far plane.

namespace tevrak::Graphics
{
    struct sVector
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // Stored w first; orientations are unit quaternions.
    struct sQuaternion
    {
        float w = 1.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // Element 4 * column + row. A default matrix is the identity.
    struct sMatrix
    {
        float elements[16] = {1.0f, 0.0f, 0.0f, 0.0f,
                              0.0f, 1.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f,
                              0.0f, 0.0f, 0.0f, 1.0f};

        float& operator[](int index) { return elements[index]; }
        float operator[](int index) const { return elements[index]; }
    };

    struct sMotionState
    {
        sVector position;
        sVector velocity;      // per second
        sVector acceleration;  // per second squared; kept with the state, read by nothing here
        sQuaternion orientation;
        sVector spinAxis{0.0f, 1.0f, 0.0f};  // unit length, in the body's own frame
        float spinSpeed = 0.0f;              // radians per second about spinAxis

        sVector PredictPosition(float seconds) const;
        // The orientation turned about the body's own spin axis, normalised.
        sQuaternion PredictOrientation(float seconds) const;
    };

    // A body's local-to-world transform; the orientation is used as it is, without normalising.
    sMatrix MakeTransform(const sQuaternion& orientation, const sVector& translation);
    // The inverse of a rotation-plus-translation transform such as a camera's local-to-world.
    sMatrix MakeWorldToCamera(const sMatrix& cameraLocalToWorld);
    sMatrix MakePerspectiveProjection(float verticalFieldOfView, float aspectRatio, float nearDistance,
                                      float farDistance);
}
