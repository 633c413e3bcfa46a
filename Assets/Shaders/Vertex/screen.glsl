#version 330 core

// For overlays drawn over the scene: the draw call's matrix takes the mesh straight to clip space (x and y from
// -1 to 1 across the frame), so the camera's constants are not read.
layout(std140) uniform DrawCallConstants
{
    mat4 g_localToWorld;
};

layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

out vec4 v_color;

void main()
{
    gl_Position = g_localToWorld * vec4(i_position, 1.0);
    v_color = i_color;
}
