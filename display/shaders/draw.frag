#version 450
// Built four times, with TEXTURED (TME) and ALPHA_TEST (the alpha test runs here) defined or
// not, and the draw's pipeline holds the build its state needs: a software driver runs the code
// of every branch for every fragment, so the texture read and the test are left out where a
// draw has none.
layout(location = 0) in vec4 in_colour;
layout(location = 1) in vec3 in_stq;
layout(location = 0) out vec4 out_colour;

layout(set = 2, binding = 0) uniform sampler2D tex;

layout(set = 3, binding = 0) uniform DrawFragmentUniforms {
    ivec4 function;  // TME (the shader's build holds it), TFX, TCC, FST
    ivec4 atest;     // test enable (the same), ATST, AREF, AFAIL
    vec4 size;       // texture width, height, 1 / bound width, 1 / bound height
    vec4 region;     // MINU, MINV, MAXU, MAXV; MINU < 0: no region clamp
} u;

void main() {
    // The draw's state passes through a test on the fragment's position that never holds, so
    // that no branch depends on uniforms alone: a driver that folds such branches compiles a
    // shader for each draw's values, and Mesa's software one keeps every one of them.
    bool never = gl_FragCoord.x < -1.0;
    ivec4 function = never ? ivec4(0) : u.function;
    ivec4 atest = never ? ivec4(0) : u.atest;
    vec4 region = never ? vec4(-1.0) : u.region;
    vec4 c = in_colour * 255.0;
    vec3 rgb = c.rgb;
    float alpha = c.a;
#ifdef TEXTURED
    vec2 uv = function.w != 0 ? in_stq.xy : in_stq.xy / in_stq.z * u.size.xy;
    if (region.x >= 0.0) uv = clamp(uv, region.xy, region.zw + 0.999);
    vec4 t = texture(tex, uv * u.size.zw) * 255.0;
    int tfx = function.y;
    if (tfx == 0) rgb = t.rgb * c.rgb / 128.0;
    else if (tfx == 1) rgb = t.rgb;
    else rgb = t.rgb * c.rgb / 128.0 + c.a;
    if (function.z != 0) {
        if (tfx == 0) alpha = t.a * c.a / 128.0;
        else if (tfx == 2) alpha = t.a + c.a;
        else alpha = t.a;
    }
#endif
    rgb = min(rgb, vec3(255.0));
    alpha = min(alpha, 255.0);
#ifdef ALPHA_TEST
    float a = floor(alpha + 0.5);
    float ref = float(atest.z);
    bool pass;
    switch (atest.y) {
    case 0: pass = false; break;
    case 1: pass = true; break;
    case 2: pass = a < ref; break;
    case 3: pass = a <= ref; break;
    case 4: pass = a == ref; break;
    case 5: pass = a >= ref; break;
    case 6: pass = a > ref; break;
    default: pass = a != ref; break;
    }
    // AFAIL 1 and 3 keep the fragment; the pipeline's write masks do the rest.
    if (!pass && (atest.w == 0 || atest.w == 2)) discard;
#endif
    // GS alpha 128 is 1.0, so the blend factors see GS alpha semantics.
    out_colour = vec4(rgb / 255.0, alpha / 128.0);
}
