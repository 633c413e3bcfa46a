#pragma once

#include "SceneMeshes.h"
#include "iScreen.h"
#include "sCamera.h"

#include <Graphics/cFont.h>
#include <Graphics/sRenderObject.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    class cDuel;
    class cDuelSession;

    // The duel's scene as the view last updated it: the camera, every object, and what they are drawn with.
    struct sDuelScene
    {
        sCamera camera;
        Graphics::sRenderObject floorObject;
        Graphics::sRenderObject pillarObjects[4];
        Graphics::sRenderObject playerObject;
        Graphics::sRenderObject enemyObject;
        Graphics::sRenderObject playerShadowObject;
        Graphics::sRenderObject enemyShadowObject;
        Graphics::sRenderObject sparkObject;
        Graphics::sRenderObject playerPipObjects[5];
        Graphics::sRenderObject enemyPipObjects[12];
        Graphics::sRenderObject slotFrameObjects[4];
        Graphics::sRenderObject slotIconObjects[4];
        uint64_t visibleSlotIconCount = 0;  // queued entries shown, 0 to 4
        // Counted references, released by the view's Release() and not by destruction.
        Graphics::cMesh* meshes[Scene::kMeshCount] = {};
        Graphics::cEffect* effect = nullptr;
    };

    // The duel as it is seen: the scene's objects placed and posed from a session, and the HUD's text over them.
    // Set up and released on the main thread; updated and submitted on the loop thread, allocating nothing.
    class cDuelView
    {
    public:
        static constexpr const char* kFontPath = "data/Fonts/vantrel.font";

        // Loads the effect and the meshes, places the camera and every scene object and loads the font. Stops at
        // the first failure, keeping what was loaded for Release(); without a font the game plays on and only
        // the title shows the score.
        cResult SetUp();
        // Places every scene object with the given meshes and effect, seen from the camera; the view takes over
        // the caller's reference to each.
        void SetUp(Graphics::cMesh* const (&meshes)[Scene::kMeshCount], Graphics::cEffect* effect,
                   const sCamera& camera);
        // Lets go of every reference the scene holds; safe after a partial set-up and when run twice.
        void Release();

        // Shows the session's duel as it stands in the scene's objects.
        void Update(const cDuelSession& session);
        // Appends the scene to the render data being submitted, then the HUD's text: the score, a round's result,
        // the pause, the key layout, the demo and, when shown, the frame data.
        void Submit(const cDuelSession& session, const sScreenFrame& frame);

        const sDuelScene& GetScene() const { return m_scene; }
        const Graphics::cFont& GetFont() const { return m_font; }

    private:
        void ShowMesh(Graphics::sRenderObject& object, Scene::eMesh mesh) { object.SetMesh(m_scene.meshes[mesh]); }
        cResult LoadEffectAndMeshes();
        void PlaceFighters(const cDuel& duel);
        void SubmitText(const cDuelSession& session, const sScreenFrame& frame);
        // While a replay plays: its speed and a bar of how far it has run, at the bottom.
        void SubmitReplayText(const cDuelSession& session, const sScreenFrame& frame);

        sDuelScene m_scene;
        Graphics::cFont m_font;
        char m_scoreText[48] = {};
        char m_frameDataText[512] = {};
        static constexpr uint32_t kProgressCells = 40;
        char m_progressText[kProgressCells + 1] = {};
    };
}
