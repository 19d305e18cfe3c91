// What every fragment shader shares: the vertex path's outputs and the fog.
precision mediump float;

// Texture coordinates keep full precision: at half precision a coordinate past the middle of a 2048-pixel atlas
// lands on the seam between two texels, so small glyphs there lose their thin strokes.
in highp vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 FragColor;

uniform vec4 uFogColor;

vec3 ApplyFog(vec3 color)
{
    return mix(uFogColor.rgb, color, vFog);
}

highp vec2 Transform(highp vec2 uv, highp vec4 scaleOffset)
{
    return uv * scaleOffset.xy + scaleOffset.zw;
}
