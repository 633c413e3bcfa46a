#version 330 core

// Matrices arrive column after column, as the engine stores them.
layout(std140) uniform FrameConstants
{
    mat4 g_worldToCamera;
    mat4 g_cameraToProjected;
    float g_elapsedSystemSeconds;
    float g_elapsedSimulationSeconds;
};

layout(std140) uniform DrawCallConstants
{
    mat4 g_localToWorld;
};

// Set where the context can't clip depth to 0..1 itself: the projection's 0..1 depth is then stretched to
// the -1..1 that such a context expects.
uniform bool g_isDepthRemapped;

layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

out vec4 v_color;

void main()
{
    vec4 worldPosition = g_localToWorld * vec4(i_position, 1.0);
    vec4 cameraPosition = g_worldToCamera * worldPosition;
    gl_Position = g_cameraToProjected * cameraPosition;
    if (g_isDepthRemapped)
    {
        gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
    }
    v_color = i_color;
}
