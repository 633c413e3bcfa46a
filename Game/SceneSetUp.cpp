/*
 * Loads the effect and the meshes, places the duel's objects in the scene and lets go of it all at
 * the end. SetUp without arguments runs LoadEffectAndMeshes, tilts a camera and calls the other
 * SetUp, which fills m_scene and positions the objects. A failed load returns before any object is
 * placed, but what was loaded by then stays in m_scene, and Release goes through the same fields.
 */
#include "cDuelView.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Logging/Logging.h>

#include <cmath>
#include <new>

namespace tevrak
{
    namespace
    {
        using Graphics::sRenderObject;
        using Graphics::sVector;

        constexpr float kCameraTiltDegrees = -9.0f;  // looks slightly down
        constexpr float kPipHeight = 4.15f;
        constexpr float kPipSpacing = 0.3f;
        constexpr float kSlotHeight = 3.55f;
        constexpr float kFirstSlotX = -4.15f;
    }

    cResult cDuelView::SetUp()
    {
        if (const cResult result = LoadEffectAndMeshes(); result.IsFailure())
        {
            return result;
        }
        sCamera camera;
        camera.motion.position = {0.0f, 2.4f, 9.0f};
        // A rotation is a quaternion of half its angle: -9 degrees is about -0.157 radians and the
        // half -0.0785, so the orientation is about {0.997, -0.078, 0, 0}, with the real part
        // first and the turn about the x axis.
        const float half = kCameraTiltDegrees * 0.017453292f * 0.5f;
        camera.motion.orientation = {std::cos(half), std::sin(half), 0.0f, 0.0f};
        // The meshes and the effect are already in m_scene, so this call copies those pointers
        // onto themselves; what it adds is the camera and the objects.
        SetUp(m_scene.meshes, m_scene.effect, camera);
        // Text is welcome, not needed: the title bar still carries the score.
        if (m_font.Load(kFontPath).IsFailure())
        {
            Logging::WriteError("The game plays on without text in the window");
        }
        return Results::Success;
    }

    cResult cDuelView::LoadEffectAndMeshes()
    {
        // A reference to the pointer in the scene, so each assignment below lands in m_scene at
        // once.
        Graphics::cEffect*& effect = m_scene.effect;
        effect = new (std::nothrow) Graphics::cEffect();
        if (effect == nullptr)
        {
            Logging::WriteError("Failed to allocate memory for an effect");
            return Results::OutOfMemory;
        }
        if (const cResult result = effect->Load(); result.IsFailure())
        {
            // Set to null after the release, so that the scene doesn't keep a pointer to an effect
            // it no longer holds.
            effect->Release();
            effect = nullptr;
            return result;
        }

        Graphics::cMesh** const meshes = m_scene.meshes;
        for (size_t i = 0; i < Scene::kMeshCount; ++i)
        {
            const char* const path = Scene::kMeshPaths[i];
            cResult result = Results::Success;
            meshes[i] = new (std::nothrow) Graphics::cMesh();
            if (meshes[i] == nullptr)
            {
                Logging::WriteError("Failed to allocate memory for the mesh %s", path);
                // Goes on to the shared check below, so a failed allocation and a failed load both
                // name the path and end the loop.
                result = Results::OutOfMemory;
            }
            else if (result = meshes[i]->Load(path); result.IsFailure())
            {
                meshes[i]->Release();
                meshes[i] = nullptr;
            }
            if (result.IsFailure())
            {
                Logging::WriteError("The mesh %s couldn't be loaded", path);
                // The meshes before this one stay in m_scene for Release; those after it haven't
                // been created.
                return result;
            }
        }
        return Results::Success;
    }

    void cDuelView::SetUp(Graphics::cMesh* const (&meshes)[Scene::kMeshCount], Graphics::cEffect* const effect,
                          const sCamera& camera)
    {
        sDuelScene& scene = m_scene;
        for (size_t i = 0; i < Scene::kMeshCount; ++i)
        {
            scene.meshes[i] = meshes[i];
        }
        scene.effect = effect;
        scene.camera = camera;

        // Reads the effect from m_scene, so that has to be set before the first call.
        const auto place = [this](sRenderObject& object, const Scene::eMesh mesh, const sVector& position) {
            ShowMesh(object, mesh);
            object.SetEffect(m_scene.effect);
            object.motionState.position = position;
        };
        place(scene.floorObject, Scene::Floor, {});
        const sVector pillarPositions[4] = {{-4.8f, 0.0f, -1.6f}, {4.8f, 0.0f, -1.6f}, {-2.4f, 0.0f, -4.2f},
                                            {2.4f, 0.0f, -4.2f}};
        for (int i = 0; i < 4; ++i)
        {
            place(scene.pillarObjects[i], Scene::Pillar, pillarPositions[i]);
        }
        // The moving objects are placed by the first update.
        place(scene.playerObject, Scene::PlayerStanding, {});
        place(scene.enemyObject, Scene::EnemyStanding, {});
        place(scene.playerShadowObject, Scene::Shadow, {});
        place(scene.enemyShadowObject, Scene::Shadow, {});
        place(scene.sparkObject, Scene::Spark, {});
        // The player's pips run from the far left toward the middle, the enemy's from the far right.
        for (int i = 0; i < 5; ++i)
        {
            // The row runs from x = -4.5 to 0.3 * 4 - 4.5 = -3.3.
            place(scene.playerPipObjects[i], Scene::PipPlayer,
                  {kPipSpacing * static_cast<float>(i) - 4.5f, kPipHeight, 0.0f});
        }
        for (int i = 0; i < 12; ++i)
        {
            // The row runs from x = 4.5 down to 4.5 - 0.3 * 11 = 1.2, so the two rows leave a gap
            // in the middle.
            place(scene.enemyPipObjects[i], Scene::PipEnemy,
                  {4.5f - kPipSpacing * static_cast<float>(i), kPipHeight, 0.0f});
        }
        for (int i = 0; i < 4; ++i)
        {
            const float x = static_cast<float>(i) + kFirstSlotX;
            // The frame lies 0.1 behind its light as seen from a camera at z = 9, so the light
            // stands in front. The four slots are at x = -4.15, -3.15, -2.15 and -1.15.
            place(scene.slotFrameObjects[i], Scene::SlotFrame, {x, kSlotHeight, -0.1f});
            place(scene.slotIconObjects[i], Scene::SlotLight, {x, kSlotHeight, 0.0f});
        }
    }

    void cDuelView::Release()
    {
        sDuelScene& scene = m_scene;
        // The objects give up their references before the scene drops its own pointers to the
        // meshes and the effect.
        scene.floorObject.ReleaseReferences();
        for (sRenderObject& pillar : scene.pillarObjects)
        {
            pillar.ReleaseReferences();
        }
        scene.playerObject.ReleaseReferences();
        scene.enemyObject.ReleaseReferences();
        scene.playerShadowObject.ReleaseReferences();
        scene.enemyShadowObject.ReleaseReferences();
        scene.sparkObject.ReleaseReferences();
        for (sRenderObject& pip : scene.playerPipObjects)
        {
            pip.ReleaseReferences();
        }
        for (sRenderObject& pip : scene.enemyPipObjects)
        {
            pip.ReleaseReferences();
        }
        for (sRenderObject& frame : scene.slotFrameObjects)
        {
            frame.ReleaseReferences();
        }
        for (sRenderObject& icon : scene.slotIconObjects)
        {
            icon.ReleaseReferences();
        }

        for (Graphics::cMesh*& mesh : scene.meshes)
        {
            ReleaseReference(mesh);
        }
        ReleaseReference(scene.effect);
        m_font.Release();
    }
}
