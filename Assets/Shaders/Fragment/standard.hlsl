// The inputs come in the order the standard vertex shader writes them.
float4 main(in const float4 i_position : SV_POSITION, in const float4 i_color : COLOR) : SV_TARGET
{
    return i_color;
}
