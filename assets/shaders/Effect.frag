// Effects: texture times vertex colour times tint, brightened by the power. The blend comes from the material.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Power;
uniform float _VertexColor;

void main()
{
    vec4 vertex = mix(vec4(1.0), vColor, _VertexColor);
    vec4 color = texture(_MainTex, Transform(vUv, _MainTex_ST)) * vertex * _Color;
    color.rgb *= _Power;
    FragColor = vec4(ApplyFog(color.rgb), color.a);
}
