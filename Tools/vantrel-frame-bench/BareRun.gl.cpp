// The same frames drawn the plainest way OpenGL allows: one thread, one loop, straight into the window's own
// back buffer, with the game's built meshes and shaders, and each frame's text quads as the game made them,
// uploaded anew and drawn in one call.
#include "FrameLog.h"
#include "Runs.h"

#include <Game/SceneMeshes.h>
#include <Graphics/Context.sdl.h>
#include <Graphics/MeshFile.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tevrak::bench
{
    namespace
    {
        constexpr GLsizei kVertexSize = Graphics::kMeshVertexSize;

        // The index buffer's name isn't kept, since the vertex array remembers it. The vertex
        // buffer's is, because the text's vertices are uploaded into it again for every text draw.
        struct sBareMesh
        {
            GLuint vertexArray = 0;
            GLuint vertexBuffer = 0;
            GLsizei indexCount = 0;
        };

        // The iterators read the stream's buffer directly and leave its flags alone, so the last
        // line mostly tells whether the file opened. A file that can't be opened gives empty
        // contents and false; an empty file gives empty contents and true.
        bool ReadFile(const char* const path, std::string& contents)
        {
            std::ifstream file(path, std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return file.good() || file.eof();
        }

        // Fills a vertex array and its two buffers. Null vertices with a count of 0 are allowed:
        // the attributes refer to the buffer by name, so storage given to it later is picked up
        // without setting them again.
        void UploadMesh(const void* const vertices, const uint16_t vertexCount, const void* const indices,
                        const uint16_t indexCount, sBareMesh& mesh)
        {
            GLuint buffers[2] = {};
            glGenVertexArrays(1, &mesh.vertexArray);
            // Bound before the rest, because the attribute pointers and the element buffer binding
            // are recorded in whichever vertex array is current.
            glBindVertexArray(mesh.vertexArray);
            glGenBuffers(2, buffers);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kVertexSize * vertexCount), vertices,
                         GL_STATIC_DRAW);
            // This takes the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the bind
            // above has to come first.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexSize, nullptr);
            glEnableVertexAttribArray(0);
            // Four bytes right after the three floats (3 * 4 = 12), normalised so that 255 reads
            // as 1.0 in the shader.
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexSize, reinterpret_cast<const void*>(12));
            glEnableVertexAttribArray(1);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * indexCount), indices, GL_STATIC_DRAW);
            // Unbound so that a later element buffer bind can't change this mesh.
            glBindVertexArray(0);
            mesh.vertexBuffer = buffers[0];
            mesh.indexCount = static_cast<GLsizei>(indexCount);
        }

        bool LoadMesh(const char* const path, sBareMesh& mesh)
        {
            std::string bytes;
            Graphics::sMeshFileView file;
            if (!ReadFile(path, bytes) || Graphics::ReadMeshFile(path, bytes.data(), bytes.size(), file).IsFailure())
            {
                return false;
            }
            // OpenGL copies the data during the upload, so the file's bytes can go when this
            // function returns.
            UploadMesh(file.vertices, file.vertexCount, file.indices, file.indexCount, mesh);
            return true;
        }

        // The text's buffers: its vertices given anew with every frame's, its indices once for the most quads.
        sBareMesh MakeTextMesh()
        {
            const std::vector<uint16_t> indices = MakeQuadIndices(Graphics::kMaxTextQuadsPerFrame);
            sBareMesh mesh;
            // The index count passes through 16 bits, so the most quads a frame can have must stay
            // at or below 10922 (6 * 10922 = 65532); one more would wrap the count.
            UploadMesh(nullptr, 0, indices.data(), static_cast<uint16_t>(indices.size()), mesh);
            return mesh;
        }

        // Returns 0 when the file can't be read or doesn't compile. OpenGL never gives 0 as a
        // shader's name, so it can stand for failure.
        GLuint CompileShader(const GLenum kind, const char* const path)
        {
            std::string source;
            if (!ReadFile(path, source))
            {
                return 0;
            }
            const GLchar* text = source.c_str();
            const GLuint shader = glCreateShader(kind);
            // Without a list of lengths OpenGL reads up to the terminating zero, which c_str
            // provides.
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint isCompiled = GL_FALSE;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
            return isCompiled == GL_TRUE ? shader : 0;
        }

        // Links the given vertex shader with the fragment shader that both programs share, and
        // ties the constant blocks to binding points 0 and 2, the ones Draw gives its two rings.
        // Returns 0 on any failure; on success the program is left in use.
        GLuint MakeProgram(const char* const vertexShaderPath, const bool isDepthRemapped)
        {
            const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, vertexShaderPath);
            const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, "data/Shaders/Fragment/standard.shader");
            if (vertexShader == 0 || fragmentShader == 0)
            {
                return 0;
            }
            const GLuint program = glCreateProgram();
            glAttachShader(program, vertexShader);
            glAttachShader(program, fragmentShader);
            glLinkProgram(program);
            GLint isLinked = GL_FALSE;
            glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
            if (isLinked != GL_TRUE)
            {
                return 0;
            }
            // The screen shader reads neither the frame's constants nor a depth switch.
            if (const GLuint frameBlock = glGetUniformBlockIndex(program, "FrameConstants"); frameBlock != GL_INVALID_INDEX)
            {
                glUniformBlockBinding(program, frameBlock, 0);
            }
            glUniformBlockBinding(program, glGetUniformBlockIndex(program, "DrawCallConstants"), 2);
            // glUniform1i sets a uniform of the program in use, so this comes before it. The value
            // stays with the program, so setting it once here is enough.
            glUseProgram(program);
            if (const GLint location = glGetUniformLocation(program, "g_isDepthRemapped"); location >= 0)
            {
                glUniform1i(location, isDepthRemapped ? 1 : 0);
            }
            return program;
        }

        // Refilled the way the engine refills its constant buffers, so that the two differ only in what the
        // engine adds around the drawing: each fill writes the next slot of a buffer no queued draw reads it
        // from, and the buffer's storage is replaced whole once every slot has been used.
        struct sUniformRing
        {
            GLuint buffer = 0;
            GLuint binding = 0;
            GLsizeiptr blockSize = 0;
            // The block's size rounded up to the offset alignment, so that every slot starts where
            // a uniform buffer range may be bound.
            GLsizeiptr slotSize = 0;
            // Runs from 0 to kRingSlots; at kRingSlots every slot is used, and the next fill
            // replaces the storage first.
            GLuint nextSlot = 0;
        };
        // Room for 32 frames of the most draw calls. The frame's own ring is filled once a frame
        // and so lasts far longer.
        constexpr GLuint kRingSlots = 32 * Graphics::kMaxDrawCallsPerFrame;

        // Copies blockSize bytes from data into the next slot and points the ring's binding at it.
        // Draws issued earlier keep the slot that was bound when they were issued.
        void FillUniformBuffer(sUniformRing& ring, const void* const data)
        {
            glBindBuffer(GL_UNIFORM_BUFFER, ring.buffer);
            if (ring.nextSlot == kRingSlots)
            {
                // Giving the buffer new storage lets queued draws go on reading the old one. Going
                // back to slot 0 without this would overwrite constants they may still need.
                glBufferData(GL_UNIFORM_BUFFER, ring.slotSize * kRingSlots, nullptr, GL_STREAM_DRAW);
                ring.nextSlot = 0;
            }
            const GLintptr offset = ring.slotSize * ring.nextSlot;
            // Unsynchronized mapping skips OpenGL's wait for queued draws. That is correct only
            // because this slot hasn't been written since the storage was last replaced.
            void* const mapped = glMapBufferRange(GL_UNIFORM_BUFFER, offset, ring.blockSize,
                                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
            std::memcpy(mapped, data, static_cast<size_t>(ring.blockSize));
            glUnmapBuffer(GL_UNIFORM_BUFFER);
            glBindBufferRange(GL_UNIFORM_BUFFER, ring.binding, ring.buffer, offset, ring.blockSize);
            ++ring.nextSlot;
        }

        sUniformRing MakeUniformBuffer(const GLuint binding, const GLsizeiptr size)
        {
            GLint alignment = 0;
            glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
            const GLsizeiptr slotAlignment = alignment > 16 ? alignment : 16;
            // Rounds up to a whole multiple of the alignment: a 64-byte matrix with an alignment
            // of 256 takes (64 + 255) / 256 * 256 = 256 bytes, and with 16 it stays at 64.
            sUniformRing ring{0, binding, size, (size + slotAlignment - 1) / slotAlignment * slotAlignment, 0};
            glGenBuffers(1, &ring.buffer);
            glBindBuffer(GL_UNIFORM_BUFFER, ring.buffer);
            glBufferData(GL_UNIFORM_BUFFER, ring.slotSize * kRingSlots, nullptr, GL_STREAM_DRAW);
            glBindBufferRange(GL_UNIFORM_BUFFER, binding, ring.buffer, 0, size);
            return ring;
        }

        // The scene's state, or the text's: no depth testing or writing and both faces drawn.
        void UseSceneState(const GLuint sceneProgram)
        {
            glUseProgram(sceneProgram);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }

        // Sets the opposite of each switch in UseSceneState. The two are called in turn within a
        // frame, so a state added to one must be set in the other too, or it leaks across.
        void UseTextState(const GLuint textProgram)
        {
            glUseProgram(textProgram);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        }

        int Fail(const char* const what)
        {
            std::fprintf(stderr, "the bare renderer failed: %s (%s)\n", what, SDL_GetError());
            return 1;
        }

        // Needs a current OpenGL context, which RunBare makes. Builds the meshes, programs and
        // rings, then replays the log until the measurement is done, and returns the process's
        // exit code.
        int Draw(SDL_Window* const window, const sFrameLog& log, const sRunOptions& options)
        {
            const int version = epoxy_gl_version();
            const bool canClipDepth = version >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
            if (canClipDepth)
            {
                // Makes clip-space depth run from 0 to 1 instead of OpenGL's usual -1 to 1. Where
                // it isn't available, MakeProgram turns on the shaders' depth switch instead.
                glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
            }
            sBareMesh meshes[kLoggedMeshCount];
            for (size_t i = 0; i < Scene::kMeshCount; ++i)
            {
                if (!LoadMesh(Scene::kMeshPaths[i], meshes[i]))
                {
                    return Fail(Scene::kMeshPaths[i]);
                }
            }
            meshes[kTextMeshIndex] = MakeTextMesh();
            const GLuint sceneProgram = MakeProgram("data/Shaders/Vertex/standard.shader", !canClipDepth);
            const GLuint textProgram = MakeProgram("data/Shaders/Vertex/screen.shader", !canClipDepth);
            if (sceneProgram == 0 || textProgram == 0)
            {
                return Fail("the standard and screen shaders couldn't be built");
            }
            constexpr GLsizeiptr kFrameConstantsSize = sizeof(Graphics::sFrameConstants);
            constexpr GLsizeiptr kMatrixSize = sizeof(Graphics::sMatrix);
            sUniformRing frameBuffer = MakeUniformBuffer(0, kFrameConstantsSize);
            sUniformRing drawCallBuffer = MakeUniformBuffer(2, kMatrixSize);
            glDepthFunc(GL_LESS);
            // Clockwise triangles face front, the reverse of OpenGL's default; with the default,
            // culling would drop the wrong side.
            glFrontFace(GL_CW);
            glViewport(0, 0, options.width, options.height);

            std::printf("renderer %s, OpenGL %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            cRunMeasurement measurement(options);
            Graphics::sFrameConstants frameConstants;
            for (size_t frameIndex = 0; !measurement.IsDone(); ++frameIndex)
            {
                SDL_Event event;
                // Events are taken and dropped to keep the window responsive. A request to close
                // is dropped with them, so only the measurement ends the loop.
                while (SDL_PollEvent(&event) != 0)
                {
                }
                const sLoggedFrame& frame = log.frames[frameIndex % log.frames.size()];
                // Clearing obeys the depth mask, which the text's state turns off.
                UseSceneState(sceneProgram);
                bool isTextState = false;
                glClearColor(frame.clearColor.red, frame.clearColor.green, frame.clearColor.blue, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                frameConstants.worldToCamera = frame.worldToCamera;
                frameConstants.cameraToProjected = frame.cameraToProjected;
                FillUniformBuffer(frameBuffer, &frameConstants);
                for (uint32_t i = 0; i < frame.drawCallCount; ++i)
                {
                    const sLoggedDrawCall& drawCall = frame.drawCalls[i];
                    const sBareMesh& mesh = meshes[drawCall.meshIndex];
                    if (const bool isText = drawCall.meshIndex == kTextMeshIndex; isText != isTextState)
                    {
                        if (isText)
                        {
                            UseTextState(textProgram);
                        }
                        else
                        {
                            UseSceneState(sceneProgram);
                        }
                        isTextState = isText;
                    }
                    // Each draw call gets a slot of its own, so its matrix survives until the GPU
                    // reaches it, however many calls follow.
                    FillUniformBuffer(drawCallBuffer, &drawCall.localToWorld);
                    glBindVertexArray(mesh.vertexArray);
                    GLsizei indexCount = mesh.indexCount;
                    if (isTextState)
                    {
                        const Graphics::sMeshVertex* const vertices =
                            &log.textVertices[frame.firstTextVertex + size_t{4} * drawCall.firstTextQuad];
                        // The vertex array doesn't restore the GL_ARRAY_BUFFER binding, so the
                        // upload needs its own bind.
                        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
                        // Replaces the buffer's whole storage, so an earlier text draw in the same
                        // frame keeps its vertices. For 3 quads this uploads 12 vertices, and 18
                        // indices are drawn.
                        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr{4 * kVertexSize} * drawCall.textQuadCount, vertices,
                                     GL_STREAM_DRAW);
                        indexCount = static_cast<GLsizei>(6 * drawCall.textQuadCount);
                    }
                    // The null pointer means offset 0 in the vertex array's own index buffer, so
                    // the text's vertices must start at the beginning of theirs.
                    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
                }
                SDL_GL_SwapWindow(window);
                measurement.OnPresented();
            }
            std::printf("%s\n", FormatResults(measurement.GetResults()).c_str());
            return 0;
        }
    }

    // Brings up SDL, the window and the context in turn, draws, and takes them down in reverse.
    // Once SDL has started, each failure still reaches the cleanup at the end.
    int RunBare(const sRunOptions& options, const sFrameLog& log)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            return Fail("SDL couldn't start");
        }
        // SDL applies OpenGL attributes when it creates the window, so they have to be requested
        // before that.
        Graphics::Context::RequestWindowAttributes();
        int exitCode = 1;
        SDL_Window* const window = SDL_CreateWindow("Vantrel bare renderer", SDL_WINDOWPOS_CENTERED,
                                                    SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window == nullptr)
        {
            exitCode = Fail("no window");
        }
        else if (const SDL_GLContext context = SDL_GL_CreateContext(window); context == nullptr)
        {
            exitCode = Fail("no OpenGL 3.3 context");
        }
        else
        {
            // Swaps don't wait for the display's refresh, so the frame rate isn't held to it.
            SDL_GL_SetSwapInterval(0);
            exitCode = Draw(window, log, options);
            // The context goes before the window it was made for.
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr)
        {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
        return exitCode;
    }
}
