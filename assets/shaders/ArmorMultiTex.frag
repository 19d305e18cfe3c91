// Two scrolling, tinted textures over a piece, each weighted by its own alpha, kept where the mask is white.
uniform sampler2D _Tex1;
uniform vec4 _Tex1_ST;
uniform sampler2D _Tex2;
uniform vec4 _Tex2_ST;
uniform sampler2D _Mask;
uniform vec4 _Mask_ST;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform float _Cutoff;

void main()
{
    vec4 first = texture(_Tex1, Transform(vUv, _Tex1_ST)) * _Color1;
    vec4 second = texture(_Tex2, Transform(vUv, _Tex2_ST)) * _Color2;
    float mask = texture(_Mask, Transform(vUv, _Mask_ST)).r;
    vec4 color = vec4((first.rgb * first.a + second.rgb * second.a) * mask, max(first.a, second.a) * mask);
    if (color.a < _Cutoff)
        discard;
    FragColor = vec4(ApplyFog(color.rgb), color.a);
}
