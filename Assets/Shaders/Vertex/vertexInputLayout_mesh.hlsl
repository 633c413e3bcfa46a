// What a mesh vertex feeds the vertex stage: the device checks the mesh layout against these inputs.
float4 main(in const float3 i_position : POSITION, in const float4 i_color : COLOR) : SV_POSITION
{
    // Both inputs must stay in use, or the compiler would drop them from the signature.
    return float4(i_position * i_color.rgb, i_color.a);
}
