#version 330 core
// Bright pass: keeps what is brighter than _LumCutoff in the mask, scaled by _Lum; the rest goes black.
in vec2 uv;
uniform sampler2D _MainTex;
uniform float _LumCutoff;
uniform float _Lum;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, uv).rgb;
    float luminance = dot(c, vec3(0.299, 0.587, 0.114));
    float keep = max(luminance - _LumCutoff, 0.0) / max(1.0 - _LumCutoff, 0.0001);
    fragColor = vec4(c * keep * _Lum, 1.0);
}
