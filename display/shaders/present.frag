#version 450
#extension GL_EXT_control_flow_attributes : require
layout(location = 0) in vec2 in_uv;
layout(location = 0) out vec4 out_colour;

layout(set = 2, binding = 0) uniform sampler2D tex;

layout(set = 3, binding = 0) uniform PresentFragmentUniforms {
    vec4 p;    // du, dv (one output pixel's footprint), n, keep alpha
    vec4 box;  // the outermost texel centres of the shown rectangle: left, top, right, bottom
} u;

// Samples never reach past the rectangle's outer texel centres: the texels around it are not
// part of the picture.
vec4 sample_at(vec2 uv) { return texture(tex, clamp(uv, u.box.xy, u.box.zw)); }

// The n x n box filter over the footprint.
#ifdef BOX
// Built once for each n the render scale gives the picture (BOX = n): the same samples summed in
// the same order, its loops unrolled, which a software driver runs far faster than a loop over
// an n it learns only from the uniforms.
void main() {
    const int n = BOX;
    vec3 sum = vec3(0.0);
    [[unroll]] for (int i = 0; i < n; ++i)
        [[unroll]] for (int j = 0; j < n; ++j) {
            vec2 o = vec2(((float(j) + 0.5) / float(n) - 0.5) * u.p.x, ((float(i) + 0.5) / float(n) - 0.5) * u.p.y);
            sum += sample_at(in_uv + o).rgb;
        }
    out_colour = vec4(sum / float(n * n), 1.0);
}
#else
void main() {
    int n = int(u.p.z);
    if (n <= 1) {
        vec4 s = sample_at(in_uv);
        out_colour = vec4(s.rgb, u.p.w > 0.5 ? s.a : 1.0);
        return;
    }
    vec3 sum = vec3(0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            vec2 o = vec2(((float(j) + 0.5) / float(n) - 0.5) * u.p.x, ((float(i) + 0.5) / float(n) - 0.5) * u.p.y);
            sum += sample_at(in_uv + o).rgb;
        }
    out_colour = vec4(sum / float(n * n), 1.0);
}
#endif
