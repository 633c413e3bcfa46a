#pragma once

#include <Graphics/Math.h>

namespace tevrak::Graphics
{
    class cMesh;
    class cEffect;

    // Something the game wants drawn: a moving body with a counted mesh and a counted effect.
    class sRenderObject
    {
    public:
        sMotionState motionState;

        sRenderObject() = default;
        // Releases the mesh, then the effect.
        ~sRenderObject();
        sRenderObject(const sRenderObject&) = delete;
        sRenderObject& operator=(const sRenderObject&) = delete;

        // Takes a reference to a different mesh (or effect) and releases the one held; null lets go of it.
        void SetMesh(cMesh* mesh);
        void SetEffect(cEffect* effect);
        cMesh* GetMesh() const { return m_mesh; }
        cEffect* GetEffect() const { return m_effect; }
        // Releases the mesh, then the effect, and empties both.
        void ReleaseReferences();

        // Appends a draw call of the body as it will be after extrapolationSeconds to the render data being
        // submitted; does nothing without both a mesh and an effect. Only between a successful
        // WaitUntilSubmittable() and SignalSubmissionComplete().
        void Submit(float extrapolationSeconds) const;

    private:
        cMesh* m_mesh = nullptr;
        cEffect* m_effect = nullptr;
    };
}
