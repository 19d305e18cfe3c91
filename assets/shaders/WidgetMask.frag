// The shape of a widget mask: marks the stencil only where its picture is not transparent.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

void main()
{
    vec4 color = texture(_MainTex, Transform(vUv, _MainTex_ST)) * vColor * _Color;
    if (color.a < 0.01)
        discard;
    FragColor = color;
}
