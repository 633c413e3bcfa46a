#include "FrameProbe.h"

#include <Graphics/Device.d3d.h>

#include <cstdint>


namespace tevrak::bench
{
    namespace
    {
        // The CPU-readable copy of the box, made once for the device that draws; released as the process ends.
        class cStagingBox
        {
        public:
            ~cStagingBox()
            {
                if (m_texture != nullptr)
                {
                    m_texture->Release();
                }
            }

            ID3D11Texture2D* Get(ID3D11Device* const device, const DXGI_FORMAT format)
            {
                if (m_texture != nullptr && m_device == device && m_format == format)
                {
                    return m_texture;
                }
                if (m_texture != nullptr)
                {
                    m_texture->Release();
                    m_texture = nullptr;
                }
                D3D11_TEXTURE2D_DESC description{};
                description.Width = sProbeBox::kWidth;
                description.Height = sProbeBox::kHeight;
                description.MipLevels = 1;
                description.ArraySize = 1;
                description.Format = format;
                description.SampleDesc.Count = 1;
                description.Usage = D3D11_USAGE_STAGING;
                description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
                if (FAILED(device->CreateTexture2D(&description, nullptr, &m_texture)))
                {
                    m_texture = nullptr;
                }
                m_device = device;
                m_format = format;
                return m_texture;
            }

            // The copy made by the last Get(), if any.
            ID3D11Texture2D* GetMade() const
            {
                return m_texture;
            }

        private:
            ID3D11Device* m_device = nullptr;
            DXGI_FORMAT m_format = DXGI_FORMAT_UNKNOWN;
            ID3D11Texture2D* m_texture = nullptr;
        };

        cStagingBox s_staging;
        // Whether the staging box holds a copy asked for since the last read, and in which channel order.
        bool s_isCopyQueued = false;
        bool s_isBgra = false;

        // Queues the copy of the box out of the back buffer; false when it cannot be read.
        bool CopyBox(ID3D11Texture2D* const backBuffer, const sProbeBox& box)
        {
            D3D11_TEXTURE2D_DESC description{};
            backBuffer->GetDesc(&description);
            s_isBgra = description.Format == DXGI_FORMAT_B8G8R8A8_UNORM;
            // The swap chain follows the window's client area; the bench's window has the resolution's size, so
            // the box is in the buffer's pixels. A smaller buffer (a window shrunk by hand) cannot be read.
            if ((!s_isBgra && description.Format != DXGI_FORMAT_R8G8B8A8_UNORM) || box.left < 0 || box.top < 0 ||
                static_cast<UINT>(box.left + sProbeBox::kWidth) > description.Width ||
                static_cast<UINT>(box.top + sProbeBox::kHeight) > description.Height)
            {
                return false;
            }
            ID3D11Texture2D* const staging = s_staging.Get(Graphics::Device::GetDevice(), description.Format);
            if (staging == nullptr)
            {
                return false;
            }
            // Direct3D counts rows from the top, as the box does.
            const D3D11_BOX region{static_cast<UINT>(box.left), static_cast<UINT>(box.top), 0,
                                   static_cast<UINT>(box.left + sProbeBox::kWidth),
                                   static_cast<UINT>(box.top + sProbeBox::kHeight), 1};
            Graphics::Device::GetContext()->CopySubresourceRegion(staging, 0, 0, 0, 0, backBuffer, 0, &region);
            return true;
        }
    }

    void StartReadingDrawnFrame(const sProbeBox& box, int /*frameHeight: rows count from the top here*/)
    {
        s_isCopyQueued = false;
        IDXGISwapChain* const swapChain = Graphics::Device::GetSwapChain();
        ID3D11Texture2D* backBuffer = nullptr;
        if (swapChain == nullptr ||
            FAILED(swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&backBuffer))))
        {
            return;
        }
        s_isCopyQueued = CopyBox(backBuffer, box);
        backBuffer->Release();
    }

    void FinishReadingFrame(tProbePixels& pixels)
    {
        pixels.fill({});
        ID3D11Texture2D* const staging = s_staging.GetMade();
        // Mapping waits for the copy, queued behind the frame's drawing, to finish.
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (!s_isCopyQueued || staging == nullptr ||
            FAILED(Graphics::Device::GetContext()->Map(staging, 0, D3D11_MAP_READ, 0, &mapped)))
        {
            return;
        }
        s_isCopyQueued = false;
        for (int row = 0; row < sProbeBox::kHeight; ++row)
        {
            const auto* const source = static_cast<const uint8_t*>(mapped.pData) + row * mapped.RowPitch;
            for (int column = 0; column < sProbeBox::kWidth; ++column)
            {
                const uint8_t* const texel = source + column * 4;
                sProbePixel& pixel = pixels[row * sProbeBox::kWidth + column];
                pixel = s_isBgra ? sProbePixel{texel[2], texel[1], texel[0], texel[3]}
                                 : sProbePixel{texel[0], texel[1], texel[2], texel[3]};
            }
        }
        Graphics::Device::GetContext()->Unmap(staging, 0);
    }
}
