#include "Device.gl.h"

#include "Context.sdl.h"
#include "DeviceSteps.h"
#include "Graphics.h"
#include "OpenGl.gl.h"
#include "PictureArea.h"
#include "cMesh.h"
#include "cRefilledMesh.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        // A zero name means that no object was made. For framebuffer, zero is also OpenGL's name
        // for the window's own framebuffer, so this field can be bound on either route.
        struct sDevice
        {
            GLuint colorBuffer = 0;
            GLuint depthBuffer = 0;
            GLuint framebuffer = 0;
            GLsizei width = 0;
            GLsizei height = 0;
            bool isDepthRemapped = false;
            // Frames go straight into the window's own buffers unless they must be scaled to fit it.
            bool isDrawnOffscreen = false;
        };
        sDevice s_device;

        cResult CreateContext(Platform::sWindow* mainWindow, const bool isVsyncOn)
        {
            if (const cResult result = Context::Create(mainWindow, isVsyncOn); result.IsFailure())
            {
                return result;
            }
            // epoxy gives ten times the major version plus the minor one: 4.5 is 45, which 45 / 10
            // and 45 % 10 split again. The query needs a current context, so it can't move above
            // the creation.
            const int version = epoxy_gl_version();
            if (version < 33)
            {
                Logging::WriteError("OpenGL failed to create a device: the context offers version %d.%d, but 3.3 "
                                    "is needed",
                                    version / 10, version % 10);
                return Results::Failure;
            }

            // Depth runs from 0 at the near plane to 1 at the far plane, as the projection makes it.
            if (version >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))
            {
                // OpenGL clips depth to -1..1 by default, and a projection made for 0..1 would
                // then fill only the upper half of the depth buffer's range, 0.5 to 1.
                // GL_LOWER_LEFT keeps the default row order.
                glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
                s_device.isDepthRemapped = false;
            }
            else
            {
                s_device.isDepthRemapped = true;
            }
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_SCISSOR_TEST);
            return Results::Success;
        }

        // Drawing into the window's own back buffer spares a copy of every frame, which on a software
        // rasterizer costs about as much as the scene itself. That buffer only serves with a depth buffer as
        // precise as the one made otherwise. A resolution without pixels is left to the offscreen target, whose
        // making then fails and says why.
        bool CanDrawIntoWindow()
        {
            if (s_device.width <= 0 || s_device.height <= 0)
            {
                return false;
            }
            // The query reads the bound framebuffer, so the window's must be bound first. GL_DEPTH
            // is the name for a window's depth buffer; framebuffer objects use
            // GL_DEPTH_ATTACHMENT.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Stays 0 if the query fails, which selects the offscreen target just as a 16-bit
            // depth buffer does.
            GLint depthBits = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                  &depthBits);
            OpenGl::ClearErrors();
            return depthBits >= 24;
        }

        // Where the picture goes in the window's drawable: a window of another shape than the resolution's (full
        // screen on a wide monitor) shows the scene with black bars beside it.
        struct sPlacement
        {
            sPictureArea area;
            // OpenGL counts rows from the bottom.
            GLint bottom = 0;
            bool hasBars = false;
        };

        // Asks for the drawable's size on each call, so a resized window gets a new placement
        // without the views being made again.
        sPlacement PlacePicture()
        {
            int width = 0;
            int height = 0;
            Context::GetDrawableSize(width, height);
            sPlacement placement;
            placement.area = FitPicture(width, height, s_device.width, s_device.height);
            // Turns the distance from the top into one from the bottom: in a drawable 801 rows
            // high, an area 720 high starting at row 40 has its bottom at 801 - 40 - 720 = 41.
            placement.bottom = height - placement.area.top - placement.area.height;
            placement.hasBars = placement.area.width != width || placement.area.height != height;
            return placement;
        }

        // Clears the bound draw framebuffer, so the window's must be bound and the scissor test
        // off, or the bars keep old pixels.
        void ClearWindowToBlack()
        {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        void DeleteRenderbuffer(GLuint& name)
        {
            if (name != 0)
            {
                glDeleteRenderbuffers(1, &name);
                name = 0;
            }
        }
    }

    namespace DeviceSteps
    {
        // The resolution is kept here because CreateViews() takes it from s_device and ignores its
        // own parameters.
        cResult CreateDevice(const sGraphicsParameters& parameters)
        {
            s_device.width = parameters.resolutionWidth;
            s_device.height = parameters.resolutionHeight;
            return CreateContext(parameters.mainWindow, parameters.isVsyncOn);
        }

        cResult CreateViews(const sGraphicsParameters&)
        {
            s_device.isDrawnOffscreen = !CanDrawIntoWindow();
            if (!s_device.isDrawnOffscreen)
            {
                // Only a starting value on this route: ClearTarget() sets the viewport again for
                // each frame from the window's current size.
                glViewport(0, 0, s_device.width, s_device.height);
                glDepthRange(0.0, 1.0);
                return Results::Success;
            }

            // OpenGL keeps an error until it is read, so old ones are dropped here; otherwise the
            // first check below would blame the color buffer for them.
            OpenGl::ClearErrors();
            glGenRenderbuffers(1, &s_device.colorBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, s_device.colorBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s_device.width, s_device.height);
            if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create the back buffer (GL error %#010x)", error);
                return Results::Failure;
            }

            glGenFramebuffers(1, &s_device.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, s_device.framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_device.colorBuffer);
            if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create the render target view (GL error %#010x)", error);
                return Results::Failure;
            }

            glGenRenderbuffers(1, &s_device.depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, s_device.depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s_device.width, s_device.height);
            if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create the depth buffer resource (GL error %#010x)", error);
                return Results::Failure;
            }

            // The buffer's format packs depth and stencil together, so one call attaches it to
            // both points.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      s_device.depthBuffer);
            const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            OpenGl::ClearErrors();
            if (status != GL_FRAMEBUFFER_COMPLETE)
            {
                Logging::WriteError("OpenGL failed to create the depth stencil view (framebuffer status %#010x)",
                                    status);
                return Results::Failure;
            }

            glViewport(0, 0, s_device.width, s_device.height);
            glDepthRange(0.0, 1.0);
            return Results::Success;
        }

        bool IsReadyToDraw()
        {
            return Context::IsCreated();
        }

        void SetVsync(const bool isVsyncOn)
        {
            if (Context::IsCreated())
            {
                Context::SetVsync(isVsyncOn);
            }
        }

        void ClearTarget(const sColor& color)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, s_device.framebuffer);
            // Clearing obeys the write masks in OpenGL; the last effect may have turned them off.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            bool isScissored = false;
            if (!s_device.isDrawnOffscreen)
            {
                const sPlacement placement = PlacePicture();
                const sPictureArea& area = placement.area;
                glViewport(area.left, placement.bottom, area.width, area.height);
                if (placement.hasBars)
                {
                    ClearWindowToBlack();
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(area.left, placement.bottom, area.width, area.height);
                    isScissored = true;
                }
            }
            glClearColor(color.red, color.green, color.blue, 1.0f);
            glClearDepth(1.0);
            // The stencil goes with the depth although nothing reads it: the two share each word, and clearing
            // only the depth makes a software rasterizer keep every pixel's stencil bits, read and written one
            // by one, where clearing both fills the words at once.
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            if (isScissored)
            {
                glDisable(GL_SCISSOR_TEST);
            }
        }

        void DrawMesh(const cMesh& mesh)
        {
            // The vertex array also holds the index buffer's binding, so the null pointer below
            // means offset 0 in that buffer. Indices are 16-bit, so a mesh can address at most
            // 65536 vertices.
            glBindVertexArray(OpenGl::ToName(mesh.GetVertexFormat()->GetInputLayout()));
            glDrawElements(GL_TRIANGLES, mesh.GetIndexCount(), GL_UNSIGNED_SHORT, nullptr);
        }

        void DrawQuads(const cRefilledMesh& mesh, const uint32_t quadCount)
        {
            glBindVertexArray(OpenGl::ToName(mesh.GetVertexFormat()->GetInputLayout()));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * cRefilledMesh::kIndicesPerQuad),
                           GL_UNSIGNED_SHORT, nullptr);
        }

        // With vertical sync the swap itself waits for the display.
        bool WaitForDisplay(uint32_t)
        {
            return true;
        }

        // The context lives as long as the window: a lost display ends the window, not the device.
        bool Present()
        {
            glBindVertexArray(0);
            if (!s_device.isDrawnOffscreen)
            {
                Context::Present();
                return true;
            }
            const sPlacement placement = PlacePicture();
            const sPictureArea& area = placement.area;
            // A 1280 by 720 picture shown at 1280 by 720 is copied pixel for pixel; at any other
            // size, linear filtering smooths the scaling.
            const bool isSameSize = area.width == s_device.width && area.height == s_device.height;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s_device.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            if (placement.hasBars)
            {
                // The blit writes only the picture's area, and a back buffer's contents are
                // undefined after a swap, so the bars are cleared every frame.
                ClearWindowToBlack();
            }
            glBlitFramebuffer(0, 0, s_device.width, s_device.height, area.left, placement.bottom,
                              area.left + area.width, placement.bottom + area.height, GL_COLOR_BUFFER_BIT,
                              isSameSize ? GL_NEAREST : GL_LINEAR);
            Context::Present();
            // Binds the offscreen framebuffer for both reading and drawing again, after the blit
            // had split the two.
            glBindFramebuffer(GL_FRAMEBUFFER, s_device.framebuffer);
            return true;
        }

        // Makes the context current first: the constant buffers released next are deleted on it too.
        void ReleaseViews()
        {
            // Without a context there is nothing to delete and no OpenGL call may be made, so a
            // repeated clean-up ends here.
            if (!Context::IsCreated())
            {
                return;
            }
            Context::MakeCurrent();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (s_device.framebuffer != 0)
            {
                glDeleteFramebuffers(1, &s_device.framebuffer);
                s_device.framebuffer = 0;
            }
            DeleteRenderbuffer(s_device.colorBuffer);
            DeleteRenderbuffer(s_device.depthBuffer);
        }

        void ReleaseDevice()
        {
            if (IsDisplayLost())
            {
                Context::Abandon();
                return;
            }
            Context::Delete();
        }
    }

    namespace Device
    {
        GLuint GetRenderTargetFramebuffer()
        {
            return s_device.framebuffer;
        }

        bool IsDepthRemapped()
        {
            return s_device.isDepthRemapped;
        }
    }
}
