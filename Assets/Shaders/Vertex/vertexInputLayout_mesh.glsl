#version 330 core

// What a mesh vertex feeds the vertex stage: the engine checks its vertex layout against these inputs.
layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

void main()
{
    // Both inputs must stay in use, or the compiler would drop them.
    gl_Position = vec4(i_position * i_color.rgb, i_color.a);
}
