#version 450
// The pillarbox blur, a box of 12 x 12 bilinear samples spread over a twelfth of the picture's
// middle for each of the 192 x 108 pixels of the blur, in two passes of 12 samples. The samples
// of blur pixel (c, r) lie at 576ths of the middle's width 3c + 4j - 20.5 and at 432nds of its
// height 4r + 3i - 14.5 (i, j from 0 to 11): the columns of all pixels fall on one grid of 618,
// so the first pass sums each column's 12 rows once for every blur row, at 618 x 108, and the
// second sums 12 of those columns for each pixel.
layout(location = 0) out vec4 out_colour;

layout(set = 2, binding = 0) uniform sampler2D tex;

layout(set = 3, binding = 0) uniform BlurUniforms {
    vec4 cut;  // the picture's middle: left, top, right, bottom in normalized texture coordinates
    vec4 box;  // its outermost texel centres, which no sample passes
} u;

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
#ifdef VERTICAL
    float x = clamp(u.cut.x + (u.cut.z - u.cut.x) * ((float(at.x) - 20.5) / 576.0), u.box.x, u.box.z);
    for (int i = 0; i < 12; ++i) {
        float y = u.cut.y + (u.cut.w - u.cut.y) * ((float(at.y) + 0.5) / 108.0 + (float(i) - 5.5) / 144.0);
        sum += texture(tex, vec2(x, clamp(y, u.box.y, u.box.w))).rgb;
    }
#else
    for (int j = 0; j < 12; ++j) sum += texelFetch(tex, ivec2(3 * at.x + 4 * j, at.y), 0).rgb;
#endif
    out_colour = vec4(sum / 12.0, 1.0);
}
