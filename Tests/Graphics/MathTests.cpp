/*
 * Checks the transform, projection and motion maths and the fitting of the picture against values
 * worked out by hand, without a device. The tests share constants and helpers but no changing
 * state, so they can run in any order. Most results are turned into a moved point or compared
 * element by element. The expected values fix the conventions: quaternions are written w, x, y, z,
 * matrices are stored column by column, and the camera looks along -z.
 */
#include <Graphics/Math.h>
#include <Graphics/PictureArea.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tevrak::Graphics;

namespace
{
    // Close to eight steps of a float at 1, so it suits results of about that size. Longer
    // calculations below allow 1.0e-5 instead.
    constexpr float kTolerance = 1.0e-6f;
    constexpr float kPi = std::numbers::pi_v<float>;

    // Applies the matrix to a point, whose fourth coordinate counts as 1. Elements 12 to 14 are
    // the translation, so with m[12] = 5 the origin goes to x = 5. The fourth coordinate of the
    // result isn't calculated, so this is no use for projections.
    sVector Transform(const sMatrix& m, const sVector& p)
    {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }

    void ExpectMatrixNear(const sMatrix& actual, const sMatrix& expected)
    {
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], kTolerance) << "element " << i;
        }
    }

    // Compares component by component. A quaternion and its negative are the same turn but don't
    // pass as equal here, so the sign of the result matters too.
    void ExpectQuaternionNear(const sQuaternion& actual, const sQuaternion& expected)
    {
        EXPECT_NEAR(actual.w, expected.w, kTolerance);
        EXPECT_NEAR(actual.x, expected.x, kTolerance);
        EXPECT_NEAR(actual.y, expected.y, kTolerance);
        EXPECT_NEAR(actual.z, expected.z, kTolerance);
    }
}

TEST(TransformMath, MakeTransformPlacesAndTurnsBodies)
{
    struct sCase
    {
        const char* name;
        sQuaternion orientation;
        sVector translation;
        sVector point;
        sVector expected;
    };
    // A quarter turn has the cosine and sine of half its angle, 45 degrees, as its parts, and both
    // are the root of 0.5.
    const float half = std::sqrt(0.5f);
    // In the last case (0, 0, 1) turns to (1, 0, 0) and then moves by 5 to (6, 0, 0). Moving first
    // would have given (1, 0, -5).
    const sCase cases[] = {
        {"identity only translates", {1, 0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
        {"quarter turn about +y takes +x to -z", {half, 0, half, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"quarter turn about +z takes +x to +y", {half, 0, 0, half}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"turn, then translate", {half, 0, half, 0}, {5, 0, 0}, {0, 0, 1}, {6, 0, 0}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sVector p = Transform(MakeTransform(c.orientation, c.translation), c.point);
        EXPECT_NEAR(p.x, c.expected.x, kTolerance);
        EXPECT_NEAR(p.y, c.expected.y, kTolerance);
        EXPECT_NEAR(p.z, c.expected.z, kTolerance);
    }

    // Only the translation is filled in, so this relies on a new sMatrix being the identity.
    sMatrix expected;
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 3;
    ExpectMatrixNear(MakeTransform({1, 0, 0, 0}, {1, 2, 3}), expected);
}

// Element 5 is 1 - 2 * (x * x + z * z), which gives 1 - 2 * 4 = -7 for x = 2. Whoever calls
// MakeTransform must therefore pass an orientation of length 1 to get a pure turn.
TEST(TransformMath, MakeTransformUsesTheOrientationWithoutNormalising)
{
    // Normalised, (0, 2, 0, 0) would be a half turn about x with element 5 at -1.
    EXPECT_FLOAT_EQ(MakeTransform({0, 2, 0, 0}, {})[5], -7.0f);
}

TEST(TransformMath, WorldToCameraInvertsTheCameraTransform)
{
    // With the camera at z = 5 and not turned, the world's origin lies 5 in front of it, at z =
    // -5.
    sMatrix expected;
    expected[14] = -5;
    ExpectMatrixNear(MakeWorldToCamera(MakeTransform({1, 0, 0, 0}, {0, 0, 5})), expected);

    // A turned and moved camera: the inverse takes its own position to the origin and brings back what the
    // transform moved.
    const float angle = 0.3f;
    // The quaternion holds half the angle, so this camera is turned by 0.6 radians about +x.
    const sMatrix camera = MakeTransform({std::cos(angle), std::sin(angle), 0, 0}, {0, 2.4f, 9});
    const sMatrix view = MakeWorldToCamera(camera);
    const sVector origin = Transform(view, {0, 2.4f, 9});
    EXPECT_NEAR(origin.x, 0, kTolerance);
    EXPECT_NEAR(origin.y, 0, kTolerance);
    EXPECT_NEAR(origin.z, 0, kTolerance);
    // Two transforms in a row with coordinates around 10, where a float's steps are near 1.0e-6,
    // hence the wider tolerance.
    const sVector back = Transform(view, Transform(camera, {1, -2, 3}));
    EXPECT_NEAR(back.x, 1, 1.0e-5f);
    EXPECT_NEAR(back.y, -2, 1.0e-5f);
    EXPECT_NEAR(back.z, 3, 1.0e-5f);
}

TEST(TransformMath, PerspectiveProjectionPutsNearAtDepthZeroAndFarAtOne)
{
    // A 90 degree field of view gives a yScale of 1 / tan(45 degrees) = 1. With near 1 and far 2,
    // A = 2 / (1 - 2) = -2 and B = 1 * 2 / (1 - 2) = -2. Depth is (A * z + B) / -z: 0 at z = -1
    // and (4 - 2) / 2 = 1 at z = -2.
    const sMatrix projection = MakePerspectiveProjection(kPi / 2, 1, 1, 2);
    EXPECT_NEAR(projection[0], 1, kTolerance);
    EXPECT_NEAR(projection[5], 1, kTolerance);
    EXPECT_FLOAT_EQ(projection[10], -2);  // A
    EXPECT_FLOAT_EQ(projection[14], -2);  // B
    EXPECT_FLOAT_EQ(projection[11], -1);
    EXPECT_FLOAT_EQ(projection[15], 0);

    // x is scaled by yScale / aspect.
    EXPECT_NEAR(MakePerspectiveProjection(kPi / 2, 2, 1, 2)[0], 0.5f, kTolerance);

    const sMatrix game = MakePerspectiveProjection(0.7853982f, 1280.0f / 960.0f, 0.1f, 100.0f);
    for (const auto& [distance, depth] : {std::pair{0.1f, 0.0f}, std::pair{100.0f, 1.0f}})
    {
        // Points in front of the camera have a negative z. Element 11 is -1, so clipW comes out as
        // the distance itself.
        const float z = -distance;
        const float clipZ = game[10] * z + game[14];
        const float clipW = game[11] * z;
        EXPECT_NEAR(clipZ / clipW, depth, 1.0e-5f) << "at distance " << distance;
    }
}

TEST(TransformMath, PredictPositionIgnoresAcceleration)
{
    sMotionState state;
    state.position = {1, 2, 3};
    state.velocity = {2, -1, 0.5f};
    state.acceleration = {100, 100, 100};
    // Position plus velocity times 2 seconds: 1 + 4, 2 - 2 and 3 + 1. An acceleration of 100 would
    // have added 200 to each, so it can't slip in unnoticed.
    const sVector p = state.PredictPosition(2);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 4);
    const sVector now = state.PredictPosition(0);
    EXPECT_FLOAT_EQ(now.x, 1);
    EXPECT_FLOAT_EQ(now.y, 2);
    EXPECT_FLOAT_EQ(now.z, 3);
}

TEST(TransformMath, PredictOrientationSpinsAboutTheBodysOwnAxis)
{
    sMotionState state;
    // The spins below set no axis and rely on this default.
    EXPECT_FLOAT_EQ(state.spinAxis.y, 1);
    state.spinSpeed = kPi;
    // A speed of pi for one second is a half turn. Its half angle is pi / 2, so w is 0 and y is 1.
    ExpectQuaternionNear(state.PredictOrientation(1), {0, 0, 1, 0});
    ExpectQuaternionNear(state.PredictOrientation(0), {1, 0, 0, 0});

    // A body turned a quarter about +z spins about its own +y, which now lies along world -x.
    const float half = std::sqrt(0.5f);
    state.orientation = {half, 0, 0, half};
    state.spinSpeed = kPi / 2;
    // The spin acts before the body's orientation: it takes the body's +x to -z, and the quarter
    // turn about +z leaves that where it is.
    const sQuaternion turned = state.PredictOrientation(1);
    const sVector bodyX = Transform(MakeTransform(turned, {}), {1, 0, 0});
    // The body's +x, at world +y before the spin, ends along world -z; a spin about world +y would have
    // left it at world +y.
    EXPECT_NEAR(bodyX.x, 0, 1.0e-5f);
    EXPECT_NEAR(bodyX.y, 0, 1.0e-5f);
    EXPECT_NEAR(bodyX.z, -1, 1.0e-5f);
}

TEST(TransformMath, PredictOrientationNormalises)
{
    sMotionState state;
    state.orientation = {2, 0, 0, 0};
    ExpectQuaternionNear(state.PredictOrientation(0), {1, 0, 0, 0});
    // The length is 5, so 3 and 4 become 0.6 and 0.8. With no spin, the five seconds change
    // nothing else.
    state.orientation = {0, 3, 4, 0};
    state.spinSpeed = 0;
    ExpectQuaternionNear(state.PredictOrientation(5), {0, 0.6f, 0.8f, 0});
}

TEST(PictureMath, TheSceneFillsTheLargestAreaOfItsShapeCentredWithBarsAtTwoSides)
{
    // For 1920 x 1080 the height decides: 1080 * 1280 / 960 = 1440 wide, leaving 480, so left is
    // 240. With a width of 1921 the 481 left over still give 240. For 1024 x 1280 the width
    // decides: 768 high, leaving 512, so top is 256. At 1 x 1 the height of 0.75 comes out as 1.
    const struct
    {
        int32_t targetWidth;
        int32_t targetHeight;
        sPictureArea area;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},     // the window of the scene's own size
        {1920, 1080, {240, 0, 1440, 1080}},  // a wide monitor: bars left and right
        {1024, 1280, {0, 256, 1024, 768}},   // a monitor on its side: bars above and below
        {2560, 1920, {0, 0, 2560, 1920}},    // the same shape, larger
        {1921, 1080, {240, 0, 1440, 1080}},  // an odd pixel left over goes to the right-hand bar
        {1, 1, {0, 0, 1, 1}},                // too small for a bar
        {0, 600, {0, 0, 0, 600}},
    };
    for (const auto& c : cases)
    {
        const sPictureArea area = FitPicture(c.targetWidth, c.targetHeight, 1280, 960);
        EXPECT_TRUE(area == c.area) << c.targetWidth << " x " << c.targetHeight << ": " << area.left << ", "
                                    << area.top << ", " << area.width << " x " << area.height;
    }
    // A scene of 0 x 0 has no shape to keep, so the picture takes the whole target. The extra
    // parentheses keep the commas in the braces from splitting the macro's argument.
    EXPECT_TRUE((FitPicture(800, 600, 0, 0) == sPictureArea{0, 0, 800, 600}));
}
