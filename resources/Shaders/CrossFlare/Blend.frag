#version 330 core
// Adds both streaks of the glow over the camera's picture.
in vec2 uv;
uniform sampler2D _MainTex;
uniform sampler2D _BlurTexH;
uniform sampler2D _BlurTexV;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, uv);
    fragColor = vec4(c.rgb + texture(_BlurTexH, uv).rgb + texture(_BlurTexV, uv).rgb, c.a);
}
