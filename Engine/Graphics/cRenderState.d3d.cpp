/*
 * Turns the bit set of a render state into three immutable Direct3D objects, for blending,
 * depth/stencil and rasterizing, and binds them together before a draw. Initialize() makes them in
 * that order and stops at the first failure; the destructor releases those that were made. Bind()
 * changes the immediate context, so the state stays in force for later draws until another one is
 * bound.
 */
#include "cRenderState.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        // Whether Direct3D made the render state object; if not, the log says which kind and why.
        bool IsRenderStateCreated(const HRESULT result, const char* const kind, const unsigned bits)
        {
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create a %s render state object from %u with HRESULT %#010x",
                                    kind, bits, Direct3d::ToCode(result));
                return false;
            }
            return true;
        }
    }

    cResult cRenderState::Initialize(const uint8_t bits)
    {
        // Must come first: the queries below read m_bits, and its starting value 0xFF would answer
        // as if each bit were set. With bits = 7, for example, blending, depth testing and depth
        // writing are on and back faces are culled.
        m_bits = bits;
        ID3D11Device* const device = Device::GetDevice();

        // Render targets 1 to 7 stay zero: only the first one is ever drawn to.
        D3D11_BLEND_DESC blendDescription{};
        blendDescription.AlphaToCoverageEnable = FALSE;
        // Off, so Direct3D applies the settings of target 0 to all targets and ignores the other
        // entries.
        blendDescription.IndependentBlendEnable = FALSE;
        D3D11_RENDER_TARGET_BLEND_DESC& target = blendDescription.RenderTarget[0];
        target.BlendEnable = IsAlphaBlendingEnabled() ? TRUE : FALSE;
        // With blending the result is source * alpha + destination * (1 - alpha): a source of 1.0
        // with alpha 0.25 over 0.4 gives 0.25 + 0.3 = 0.55. Without it, the factors one and zero
        // amount to plain replacement.
        target.SrcBlend = IsAlphaBlendingEnabled() ? D3D11_BLEND_SRC_ALPHA : D3D11_BLEND_ONE;
        target.DestBlend = IsAlphaBlendingEnabled() ? D3D11_BLEND_INV_SRC_ALPHA : D3D11_BLEND_ZERO;
        target.BlendOp = D3D11_BLEND_OP_ADD;
        // The target's alpha is replaced by the source's in both modes; the blend bit affects
        // colour alone.
        target.SrcBlendAlpha = D3D11_BLEND_ONE;
        target.DestBlendAlpha = D3D11_BLEND_ZERO;
        target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
        target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
        ID3D11BlendState* blendState = nullptr;
        if (!IsRenderStateCreated(device->CreateBlendState(&blendDescription, &blendState), "blend", bits))
        {
            return Results::Failure;
        }
        m_blendState = Direct3d::ToHandle(blendState);

        D3D11_DEPTH_STENCIL_DESC depthStencilDescription{};
        depthStencilDescription.DepthEnable = IsDepthTestingEnabled() ? TRUE : FALSE;
        // Direct3D writes no depth while the depth test is disabled, so the writing bit has an
        // effect only together with the testing bit.
        depthStencilDescription.DepthWriteMask =
            IsDepthWritingEnabled() ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
        // Strictly less: a pixel at the same depth as the one already there is rejected, so the
        // first one drawn stays.
        depthStencilDescription.DepthFunc = D3D11_COMPARISON_LESS;
        depthStencilDescription.StencilEnable = FALSE;
        depthStencilDescription.StencilReadMask = D3D11_DEFAULT_STENCIL_READ_MASK;
        depthStencilDescription.StencilWriteMask = D3D11_DEFAULT_STENCIL_WRITE_MASK;
        // Stencilling is off, but the description still needs valid enum values here; zero is not
        // one of them.
        const D3D11_DEPTH_STENCILOP_DESC keep = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                                 D3D11_COMPARISON_ALWAYS};
        depthStencilDescription.FrontFace = keep;
        depthStencilDescription.BackFace = keep;
        ID3D11DepthStencilState* depthStencilState = nullptr;
        if (!IsRenderStateCreated(device->CreateDepthStencilState(&depthStencilDescription, &depthStencilState),
                                  "depth/stencil", bits))
        {
            return Results::Failure;
        }
        m_depthStencilState = Direct3d::ToHandle(depthStencilState);

        // Front faces are clockwise on screen.
        D3D11_RASTERIZER_DESC rasterizerDescription{};
        rasterizerDescription.FillMode = D3D11_FILL_SOLID;
        rasterizerDescription.CullMode = AreBackFacesCulled() ? D3D11_CULL_BACK : D3D11_CULL_NONE;
        rasterizerDescription.FrontCounterClockwise = FALSE;
        rasterizerDescription.DepthBias = 0;
        rasterizerDescription.DepthBiasClamp = 0.0f;
        rasterizerDescription.SlopeScaledDepthBias = 0.0f;
        // Set explicitly because the zeroed description would turn it off, and geometry outside
        // the near and far planes would no longer be clipped.
        rasterizerDescription.DepthClipEnable = TRUE;
        rasterizerDescription.ScissorEnable = FALSE;
        rasterizerDescription.MultisampleEnable = FALSE;
        rasterizerDescription.AntialiasedLineEnable = FALSE;
        ID3D11RasterizerState* rasterizerState = nullptr;
        if (!IsRenderStateCreated(device->CreateRasterizerState(&rasterizerDescription, &rasterizerState),
                                  "rasterizer", bits))
        {
            return Results::Failure;
        }
        m_rasterizerState = Direct3d::ToHandle(rasterizerState);
        return Results::Success;
    }

    cRenderState::~cRenderState()
    {
        Direct3d::ReleaseHandle<ID3D11BlendState>(m_blendState);
        Direct3d::ReleaseHandle<ID3D11DepthStencilState>(m_depthStencilState);
        Direct3d::ReleaseHandle<ID3D11RasterizerState>(m_rasterizerState);
    }

    void cRenderState::Bind() const
    {
        ID3D11DeviceContext* const context = Device::GetContext();
        // The blend factor can be null because none of the blend modes above uses it. The mask
        // leaves all samples enabled.
        context->OMSetBlendState(Direct3d::FromHandle<ID3D11BlendState>(m_blendState), nullptr, 0xFFFFFFFFu);
        context->OMSetDepthStencilState(Direct3d::FromHandle<ID3D11DepthStencilState>(m_depthStencilState), 0);
        context->RSSetState(Direct3d::FromHandle<ID3D11RasterizerState>(m_rasterizerState));
    }
}
