// Terrain edges that fade into what lies under them by the texture's alpha.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

void main()
{
    vec4 color = texture(_MainTex, Transform(vUv, _MainTex_ST)) * _Color * vColor;
    FragColor = vec4(ApplyFog(color.rgb), color.a);
}
