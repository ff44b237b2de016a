#version 450
// One DrawVertex: position in GS pixels (z already 0..1), colour 0..255, (s, t, q).
layout(location = 0) in vec4 in_position;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec4 in_texcoord;

// GS space and its reciprocal: (1024, 1024, 1/1024, 1/1024).
layout(set = 1, binding = 0) uniform DrawVertexUniforms {
    vec4 space;
} u;

layout(location = 0) out vec4 out_colour;
layout(location = 1) out vec3 out_stq;

void main() {
    vec2 p = in_position.xy * 2.0 * u.space.zw - 1.0;
    // w stays 1: s, t and q interpolate linearly in screen space and the fragment divides, as
    // the GS does.
    gl_Position = vec4(p.x, -p.y, in_position.z, 1.0);
    out_colour = in_colour / 255.0;
    out_stq = in_texcoord.xyz;
}
