/*
 * Extrapolates a body's motion and builds the matrices that take points from local to world,
 * camera and projected space. Prediction leaves the motion state unchanged and returns a position
 * and a unit quaternion, the two inputs MakeTransform() takes. A camera's transform made that way
 * can go through MakeWorldToCamera(), which relies on it holding no scale.
 */
#include "Math.h"

#include <cmath>

namespace tevrak::Graphics
{
    sVector sMotionState::PredictPosition(const float seconds) const
    {
        return {velocity.x * seconds + position.x, velocity.y * seconds + position.y,
                velocity.z * seconds + position.z};
    }

    sQuaternion sMotionState::PredictOrientation(const float seconds) const
    {
        // A quaternion stores half the turn: a spin speed of 2 over 0.5 seconds turns the body by
        // 1 radian, so halfAngle is 0.5.
        const float halfAngle = seconds * spinSpeed * 0.5f;
        const float c = std::cos(halfAngle);
        const float s = std::sin(halfAngle);
        const sVector d{spinAxis.x * s, spinAxis.y * s, spinAxis.z * s};
        const sQuaternion& q = orientation;

        // q * d: the spin turns the body about its own axis.
        const sQuaternion r{q.w * c - (q.x * d.x + q.y * d.y + q.z * d.z),
                            q.w * d.x + q.x * c + q.y * d.z - q.z * d.y,
                            q.w * d.y + q.y * c + q.z * d.x - q.x * d.z,
                            q.w * d.z + q.z * c + q.x * d.y - q.y * d.x};
        // MakeTransform() gives a pure rotation only for a unit quaternion, so rounding errors in
        // the length are divided out here.
        const float inverseLength = 1.0f / std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
        return {r.w * inverseLength, r.x * inverseLength, r.y * inverseLength, r.z * inverseLength};
    }

    sMatrix MakeTransform(const sQuaternion& orientation, const sVector& translation)
    {
        const float w = orientation.w, x = orientation.x, y = orientation.y, z = orientation.z;
        const float x2 = x + x, y2 = y + y, z2 = z + z;
        const float xx = x * x2, yy = y * y2, zz = z * z2;
        const float xy = x * y2, xz = x * z2, yz = y * z2;
        const float wx = w * x2, wy = w * y2, wz = w * z2;

        // Each line is one column: where the x, y and z axes go, then the translation. For a
        // quarter turn about y, w and y are about 0.707, so yy and wy are 1 and the x axis goes to
        // (0, 0, -1).
        return {{1.0f - yy - zz, xy + wz, xz - wy, 0.0f,
                 xy - wz, 1.0f - xx - zz, yz + wx, 0.0f,
                 xz + wy, yz - wx, 1.0f - xx - yy, 0.0f,
                 translation.x, translation.y, translation.z, 1.0f}};
    }

    sMatrix MakeWorldToCamera(const sMatrix& m)
    {
        // A rotation's inverse is its transpose, and the translation becomes the negated position
        // seen along the camera's axes. An unrotated camera at z = 10 gets a translation of -10 in
        // z.
        const float tx = m[12], ty = m[13], tz = m[14];
        return {{m[0], m[4], m[8], 0.0f,
                 m[1], m[5], m[9], 0.0f,
                 m[2], m[6], m[10], 0.0f,
                 -(tx * m[0] + ty * m[1] + tz * m[2]),
                 -(tx * m[4] + ty * m[5] + tz * m[6]),
                 -(tx * m[8] + ty * m[9] + tz * m[10]),
                 1.0f}};
    }

    sMatrix MakePerspectiveProjection(const float verticalFieldOfView, const float aspectRatio,
                                      const float nearDistance, const float farDistance)
    {
        const float yScale = 1.0f / std::tan(verticalFieldOfView * 0.5f);
        const float xScale = yScale / aspectRatio;
        // With near 1 and far 101, a and b are both -1.01. The -1 in the third column makes w =
        // -z, so z = -1 gives depth 0 / 1 = 0 and z = -101 gives 101 / 101 = 1.
        const float a = farDistance / (nearDistance - farDistance);
        const float b = a * nearDistance;
        return {{xScale, 0.0f, 0.0f, 0.0f,
                 0.0f, yScale, 0.0f, 0.0f,
                 0.0f, 0.0f, a, -1.0f,
                 0.0f, 0.0f, b, 0.0f}};
    }
}
