// What every fragment shader shares: the vertex path's outputs and the fog.
precision mediump float;

in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 FragColor;

uniform vec4 uFogColor;

vec3 ApplyFog(vec3 color)
{
    return mix(uFogColor.rgb, color, vFog);
}

vec2 Transform(vec2 uv, vec4 scaleOffset)
{
    return uv * scaleOffset.xy + scaleOffset.zw;
}
