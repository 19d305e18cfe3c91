// Characters, loot, map meshes and the sky: texture times tint, cut out below the cut-off.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;

void main()
{
    vec4 color = texture(_MainTex, Transform(vUv, _MainTex_ST)) * _Color * vColor;
    if (color.a < _Cutoff)
        discard;
    FragColor = vec4(ApplyFog(color.rgb), color.a);
}
