// The same frames drawn the plainest way Direct3D 11 allows: one thread, one loop, one window, its swap chain
// made as the engine makes it, with the game's built meshes and shaders, and each frame's text quads as the game
// made them, written anew into one buffer and drawn in one call; the scene's states are set once a frame, and the
// text's or the scene's again only where they change.
#include "BareDevice.d3d.h"
#include "Runs.h"

#include <Graphics/Direct3d.d3d.h>
#include <Platform/Text.h>

#include <dxgi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tevrak::bench
{
    using Graphics::Direct3d::Release;

    namespace
    {
        constexpr UINT kVertexSize = Graphics::kMeshVertexSize;

        // Mapping with discard hands back fresh storage, so draws already queued keep reading the
        // old contents and the CPU needn't wait for them. The previous contents are lost, so a
        // call must write everything the next draw reads. If the map fails, nothing is written.
        void WriteConstants(ID3D11DeviceContext* const context, ID3D11Buffer* const buffer, const void* const data,
                            const size_t size)
        {
            D3D11_MAPPED_SUBRESOURCE mapped{};
            if (SUCCEEDED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
            {
                std::memcpy(mapped.pData, data, size);
                context->Unmap(buffer, 0);
            }
        }

        // The adapter's own description, as DXGI gives it.
        std::string DescribeAdapter(ID3D11Device* const device)
        {
            std::string description = "unknown adapter";
            IDXGIDevice* dxgiDevice = nullptr;
            IDXGIAdapter* adapter = nullptr;
            DXGI_ADAPTER_DESC adapterDescription{};
            // Each step runs only if the one before it succeeded, so any failure leaves the name
            // at "unknown adapter".
            if (SUCCEEDED(device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgiDevice))) &&
                SUCCEEDED(dxgiDevice->GetAdapter(&adapter)) && SUCCEEDED(adapter->GetDesc(&adapterDescription)))
            {
                description = Platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(adapterDescription.Description));
            }
            Release(adapter);
            Release(dxgiDevice);
            return description;
        }

        // The scene's shader and states, or the text's.
        void UseState(const sBareDevice& bare, const bool isText)
        {
            // Only these three differ between scene and text. The pixel shader, input layout and
            // constant buffers serve both and are set once in Draw.
            bare.context->VSSetShader(isText ? bare.textVertexShader : bare.vertexShader, nullptr, 0);
            bare.context->OMSetDepthStencilState(isText ? bare.textDepthState : bare.depthState, 0);
            bare.context->RSSetState(isText ? bare.textRasterizerState : bare.rasterizerState);
        }

        // Sets what stays the same for the whole run, then replays the log until the measurement
        // has its frames. Returns 0 once the results are printed, or Fail's code if the window
        // goes away first.
        int Draw(sBareDevice& bare, const sFrameLog& log, const sRunOptions& options)
        {
            ID3D11DeviceContext* const context = bare.context;
            context->OMSetRenderTargets(1, &bare.renderTarget, bare.depthStencil);
            D3D11_VIEWPORT viewport{};
            viewport.Width = static_cast<float>(options.width);
            viewport.Height = static_cast<float>(options.height);
            // MinDepth stays 0 from the initialisation; with MaxDepth left at 0 too, every depth
            // would land on the same value.
            viewport.MaxDepth = 1.0f;
            context->RSSetViewports(1, &viewport);
            context->IASetInputLayout(bare.inputLayout);
            context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
            context->PSSetShader(bare.pixelShader, nullptr, 0);
            context->VSSetConstantBuffers(0, 1, &bare.frameBuffer);
            context->PSSetConstantBuffers(0, 1, &bare.frameBuffer);
            // The buffers stay bound for the whole run; WriteConstants changes only their
            // contents, so the loop never binds them again.
            context->VSSetConstantBuffers(2, 1, &bare.drawCallBuffer);

            std::printf("renderer %s, Direct3D 11\n", DescribeAdapter(bare.device).c_str());
            // Flushed so that the line comes out before the run even when the output goes to a
            // pipe.
            std::fflush(stdout);
            cRunMeasurement measurement(options);
            Graphics::sFrameConstants frameConstants;
            for (size_t frameIndex = 0; !measurement.IsDone(); ++frameIndex)
            {
                MSG message{};
                // The queue is emptied before each frame. Dispatching a message can destroy the
                // window, which is why IsWindow is asked right after.
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
                if (!IsWindow(bare.window))
                {
                    bare.window = nullptr;
                    return Fail("the window was closed");
                }
                // The log repeats for as long as the run needs: with 300 logged frames, frame 650
                // shows logged frame 50. The log must hold at least one frame, which ReadFrameLog
                // ensures.
                const sLoggedFrame& frame = log.frames[frameIndex % log.frames.size()];
                // The frame before may have ended with text, so the scene's states are set again
                // and isTextState is reset to match them.
                UseState(bare, false);
                bool isTextState = false;
                const FLOAT clearColor[4] = {frame.clearColor.red, frame.clearColor.green, frame.clearColor.blue, 1.0f};
                context->ClearRenderTargetView(bare.renderTarget, clearColor);
                context->ClearDepthStencilView(bare.depthStencil, D3D11_CLEAR_DEPTH, 1.0f, 0);
                frameConstants.worldToCamera = frame.worldToCamera;
                frameConstants.cameraToProjected = frame.cameraToProjected;
                WriteConstants(context, bare.frameBuffer, &frameConstants, sizeof(frameConstants));
                for (uint32_t i = 0; i < frame.drawCallCount; ++i)
                {
                    const sLoggedDrawCall& drawCall = frame.drawCalls[i];
                    const sBareMesh& mesh = bare.meshes[drawCall.meshIndex];
                    if (const bool isText = drawCall.meshIndex == kTextMeshIndex; isText != isTextState)
                    {
                        UseState(bare, isText);
                        isTextState = isText;
                    }
                    WriteConstants(context, bare.drawCallBuffer, &drawCall.localToWorld, sizeof(Graphics::sMatrix));
                    UINT indexCount = mesh.indexCount;
                    if (isTextState)
                    {
                        // A draw call's first quad counts from its frame's own text. With
                        // firstTextVertex 1000, firstTextQuad 10 and 5 quads, 20 vertices are
                        // copied from vertex 1040 on, and 30 indices are drawn. They land at the
                        // start of the buffer, so the indices can begin at quad 0.
                        WriteConstants(context, mesh.vertexBuffer,
                                       &log.textVertices[frame.firstTextVertex + size_t{4} * drawCall.firstTextQuad],
                                       size_t{4} * kVertexSize * drawCall.textQuadCount);
                        indexCount = 6 * drawCall.textQuadCount;
                    }
                    const UINT offset = 0;
                    context->IASetVertexBuffers(0, 1, &mesh.vertexBuffer, &kVertexSize, &offset);
                    context->IASetIndexBuffer(mesh.indexBuffer, DXGI_FORMAT_R16_UINT, 0);
                    context->DrawIndexed(indexCount, 0, 0);
                }
                // A sync interval of 0 presents without waiting for the display's refresh, which
                // would otherwise cap the frame rate being measured.
                bare.swapChain->Present(0, 0);
                measurement.OnPresented();
            }
            std::printf("%s\n", FormatResults(measurement.GetResults()).c_str());
            return 0;
        }
    }

    int RunBare(const sRunOptions& options, const sFrameLog& log)
    {
        sBareDevice bare;
        if (const int failed = MakeBareDevice(options, bare); failed != 0)
        {
            return failed;
        }
        return Draw(bare, log, options);
    }
}
