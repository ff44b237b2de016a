#version 450
// A triangle covering the viewport; the rectangle's top edge at the viewport's top.
layout(set = 1, binding = 0) uniform PresentVertexUniforms {
    vec4 rect;  // left, top, right, bottom in normalized texture coordinates
} u;

layout(location = 0) out vec2 out_uv;

void main() {
    vec2 p = vec2(float((gl_VertexIndex * 2) & 2), float(gl_VertexIndex & 2));
    gl_Position = vec4(2.0 * p.x - 1.0, 2.0 * p.y - 1.0, 0.0, 1.0);
    out_uv = vec2(u.rect.x + (u.rect.z - u.rect.x) * p.x, u.rect.w + (u.rect.y - u.rect.w) * p.y);
}
