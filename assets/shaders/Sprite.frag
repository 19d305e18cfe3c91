// Sprites, particles and widgets: texture times vertex colour times tint, blended by alpha.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

void main()
{
    vec4 color = texture(_MainTex, Transform(vUv, _MainTex_ST)) * vColor * _Color;
    FragColor = vec4(ApplyFog(color.rgb), color.a);
}
