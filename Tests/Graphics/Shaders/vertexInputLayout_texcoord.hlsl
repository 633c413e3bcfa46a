// A layout shader that also reads a texture coordinate, which the mesh vertex doesn't have.
float4 main(in const float3 i_position : POSITION, in const float4 i_color : COLOR,
            in const float2 i_texcoord : TEXCOORD) : SV_POSITION
{
    return float4(i_position * i_color.rgb, i_color.a + i_texcoord.x);
}
