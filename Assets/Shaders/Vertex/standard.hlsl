// Matrices arrive column after column, as the engine stores them: HLSL's default column-major packing reads
// them that way, and mul(matrix, vector) treats the vector as a column.
cbuffer FrameConstants : register(b0)
{
    float4x4 g_worldToCamera;
    float4x4 g_cameraToProjected;
    float g_elapsedSystemSeconds;
    float g_elapsedSimulationSeconds;
};

cbuffer DrawCallConstants : register(b2)
{
    float4x4 g_localToWorld;
};

void main(in const float3 i_position : POSITION, in const float4 i_color : COLOR,
          out float4 o_position : SV_POSITION, out float4 o_color : COLOR)
{
    const float4 worldPosition = mul(g_localToWorld, float4(i_position, 1.0));
    const float4 cameraPosition = mul(g_worldToCamera, worldPosition);
    o_position = mul(g_cameraToProjected, cameraPosition);
    o_color = i_color;
}
