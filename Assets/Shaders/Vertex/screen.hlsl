// For overlays drawn over the scene: the draw call's matrix takes the mesh straight to clip space (x and y from
// -1 to 1 across the frame), so the camera's constants are not read.
cbuffer DrawCallConstants : register(b2)
{
    float4x4 g_localToWorld;
};

void main(in const float3 i_position : POSITION, in const float4 i_color : COLOR,
          out float4 o_position : SV_POSITION, out float4 o_color : COLOR)
{
    o_position = mul(g_localToWorld, float4(i_position, 1.0));
    o_color = i_color;
}
