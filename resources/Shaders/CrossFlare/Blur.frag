#version 330 core
// Eight-tap directional blur: taps at _Off1.xy, _Off1.zw, ... _Off4.zw texels from each pixel, on both sides,
// weighted by _Weight1 then _Weight2, so the glow streaks along one direction. Both taps of a pair count a
// quarter, so a streak is about as bright as the spot it comes from.
in vec2 uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Off1;
uniform vec4 _Off2;
uniform vec4 _Off3;
uniform vec4 _Off4;
uniform vec4 _Weight1;
uniform vec4 _Weight2;
out vec4 fragColor;
vec3 Taps(vec2 offset, float weight) {
    vec2 d = offset * _MainTex_TexelSize.xy;
    return (texture(_MainTex, uv + d).rgb + texture(_MainTex, uv - d).rgb) * (weight * 0.25);
}
void main() {
    vec3 c = texture(_MainTex, uv).rgb * 0.25;
    c += Taps(_Off1.xy, _Weight1.x) + Taps(_Off1.zw, _Weight1.y);
    c += Taps(_Off2.xy, _Weight1.z) + Taps(_Off2.zw, _Weight1.w);
    c += Taps(_Off3.xy, _Weight2.x) + Taps(_Off3.zw, _Weight2.y);
    c += Taps(_Off4.xy, _Weight2.z) + Taps(_Off4.zw, _Weight2.w);
    fragColor = vec4(c, 1.0);
}
