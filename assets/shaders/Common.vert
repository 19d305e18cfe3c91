// The one vertex path of every shader. Its position is invariant, so that layers drawn over a piece in other
// shaders land on exactly its depth.
precision highp float;
precision highp int;

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef SKINNED
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;
// Bone world times bind pose, four texels a bone, uBoneRowLength bones a row.
uniform highp sampler2D uBones;
uniform int uBoneRowLength;
#endif

uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
// Start and end of linear fog, and 1 when it applies.
uniform vec3 uFog;

out vec2 vUv;
out vec4 vColor;
out float vFog;
invariant gl_Position;

#ifdef SKINNED
mat4 Bone(uint bone)
{
    int row = int(bone) / uBoneRowLength;
    int column = (int(bone) - row * uBoneRowLength) * 4;
    return mat4(texelFetch(uBones, ivec2(column, row), 0), texelFetch(uBones, ivec2(column + 1, row), 0),
                texelFetch(uBones, ivec2(column + 2, row), 0), texelFetch(uBones, ivec2(column + 3, row), 0));
}
#endif

void main()
{
#ifdef SKINNED
    vec4 local = vec4(aPosition, 1.0);
    vec4 world = aWeights.x * (Bone(aBones.x) * local) + aWeights.y * (Bone(aBones.y) * local) +
                 aWeights.z * (Bone(aBones.z) * local) + aWeights.w * (Bone(aBones.w) * local);
    world.w = 1.0;
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
#endif
    vec4 view = uView * world;
    gl_Position = uProjection * view;
    vUv = aUv;
    vColor = aColor;
    vFog = uFog.z > 0.5 ? clamp((uFog.y - view.z) / (uFog.y - uFog.x), 0.0, 1.0) : 1.0;
}
