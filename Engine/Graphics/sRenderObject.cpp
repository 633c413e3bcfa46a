/*
 * Holds a counted mesh and effect for a moving body and turns them into a draw call in the frame's
 * render data. The setters exchange references through ReplaceReference; Submit gives the draw
 * call references of its own, so the object may change or be destroyed before the frame is drawn.
 */
#include "sRenderObject.h"

#include "Graphics.h"
#include "cEffect.h"
#include "cMesh.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    sRenderObject::~sRenderObject()
    {
        ReleaseReferences();
    }

    void sRenderObject::SetMesh(cMesh* const mesh)
    {
        ReplaceReference(m_mesh, mesh);
    }

    void sRenderObject::SetEffect(cEffect* const effect)
    {
        ReplaceReference(m_effect, effect);
    }

    void sRenderObject::ReleaseReferences()
    {
        SetMesh(nullptr);
        SetEffect(nullptr);
    }

    void sRenderObject::Submit(const float extrapolationSeconds) const
    {
        if (m_mesh == nullptr || m_effect == nullptr)
        {
            return;
        }
        const sMatrix localToWorld = MakeTransform(motionState.PredictOrientation(extrapolationSeconds),
                                                   motionState.PredictPosition(extrapolationSeconds));

        sRenderData& renderData = GetRenderDataBeingSubmitted();
        // Checked before the references are taken, so a refused call has none to give back. At a
        // count of 255 the last slot is filled; at 256 the call is dropped.
        if (renderData.drawCallCount >= kMaxDrawCallsPerFrame)
        {
            Logging::WriteError("A mesh couldn't be submitted because the frame already has the maximum of %u",
                                kMaxDrawCallsPerFrame);
            return;
        }
        m_mesh->AddReference();
        m_effect->AddReference();
        // The slot's old pointers are overwritten without a release, so slots from drawCallCount
        // on must own no references.
        sDrawCall& drawCall = renderData.drawCalls[renderData.drawCallCount];
        drawCall.localToWorld = localToWorld;
        drawCall.mesh = m_mesh;
        drawCall.effect = m_effect;
        ++renderData.drawCallCount;
    }
}
