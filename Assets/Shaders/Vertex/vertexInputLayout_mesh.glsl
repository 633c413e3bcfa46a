#version 330 core

// What a mesh vertex feeds the vertex stage: the engine checks its vertex layout against these inputs.
layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

void main()
{
    gl_Position = vec4(i_position, 1.0) + i_color * 0.0;
}
