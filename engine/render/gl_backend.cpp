#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/log.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// One triangle over the whole target; uv runs 0..1 across it.
const char* kFullscreenVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv);
}
)";

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
invariant gl_Position;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    // Every variant of the mesh shader puts a vertex at the same depth, so surfaces drawn with different ones
    // meet without flicker.
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The mesh shader's body; it is built in four variants (lit or not, textured or not), so a surface pays only for
// the light and the texture it uses.
const char* kMeshFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    float diffuse = max(dot(n, uTowardsLight), 0.0);
    rgb = base.rgb * (uAmbient + uLightColor * diffuse);
#endif
    outColor = vec4(rgb + uEmission, base.a);
}
)";

int MeshVariant(bool lit, bool textured) { return (lit ? 1 : 0) | (textured ? 2 : 0); }

// The head of each variant, by its number.
const char* const kMeshVariantHeads[] = {
    "#version 330 core\n",
    "#version 330 core\n#define LIT\n",
    "#version 330 core\n#define TEXTURED\n",
    "#version 330 core\n#define LIT\n#define TEXTURED\n",
};

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

void DeleteProgram(uint32_t& id) {
    if (id) {
        glDeleteProgram(id);
        id = 0;
    }
}

}  // namespace

GlBackend::GlBackend() : generation(gpu::NewGeneration()) {
    gpu::Register(generation, this);
    ready = Build();
}

GlBackend::~GlBackend() {
    gpu::Unregister(generation);
    if (previousFrameDone)
        glDeleteSync(static_cast<GLsync>(previousFrameDone));
    for (auto& [source, program] : effectPrograms) {
        DeleteProgram(program);
    }
    if (fullscreenVao)
        glDeleteVertexArrays(1, &fullscreenVao);
    if (texelSampler)
        glDeleteSamplers(1, &texelSampler);
    for (Program& program : meshPrograms) {
        DeleteProgram(program.id);
    }
    DeleteProgram(uiProgram.id);
    if (uiVao)
        glDeleteVertexArrays(1, &uiVao);
    if (uiVbo)
        glDeleteBuffers(1, &uiVbo);
    if (uiIbo)
        glDeleteBuffers(1, &uiIbo);
    if (whiteTexture)
        glDeleteTextures(1, &whiteTexture);
    if (screenFbo)
        glDeleteFramebuffers(1, &screenFbo);
    if (screenColor)
        glDeleteTextures(1, &screenColor);
    if (screenDepth)
        glDeleteRenderbuffers(1, &screenDepth);
}

uint32_t GlBackend::Compile(const char* vertexSource, const char* fragmentSource, const char* fragmentBody) {
    auto shader = [&](GLenum type, const char* source, const char* body) -> GLuint {
        GLuint s = glCreateShader(type);
        const char* parts[2] = {source, body};
        glShaderSource(s, body ? 2 : 1, parts, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024];
            glGetShaderInfoLog(s, sizeof(log), nullptr, log);
            failure = std::string("shader compile failed: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = shader(GL_VERTEX_SHADER, vertexSource, nullptr);
    GLuint fs = shader(GL_FRAGMENT_SHADER, fragmentSource, fragmentBody);
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        failure = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlBackend::Build() {
    if (epoxy_gl_version() < 33) {
        failure = "OpenGL 3.3 is not available";
        return false;
    }
    for (int v = 0; v < kMeshVariants; ++v) {
        meshPrograms[v].id = Compile(kMeshVertex, kMeshVariantHeads[v], kMeshFragmentBody);
        if (!meshPrograms[v].id) {
            return false;
        }
    }
    uiProgram.id = Compile(kUiVertex, kUiFragment);
    if (!uiProgram.id) {
        return false;
    }
    auto find = [](Program& p) {
        p.model = glGetUniformLocation(p.id, "uModel");
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.towardsLight = glGetUniformLocation(p.id, "uTowardsLight");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambient = glGetUniformLocation(p.id, "uAmbient");
        p.emission = glGetUniformLocation(p.id, "uEmission");
        p.texture = glGetUniformLocation(p.id, "uTexture");
        p.mvp = glGetUniformLocation(p.id, "uMvp");
    };
    for (Program& program : meshPrograms) {
        find(program);
    }
    find(uiProgram);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    glGenSamplers(1, &texelSampler);
    glSamplerParameteri(texelSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(texelSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(texelSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(texelSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlBackend::SetDrawableSize(int width, int height) {
    drawableWidth = std::max(width, 1);
    drawableHeight = std::max(height, 1);
}

void GlBackend::EnsureScreenTarget() {
    if (screenFbo && screenFboWidth == frameWidth && screenFboHeight == frameHeight) {
        return;
    }
    if (!screenFbo) {
        glGenFramebuffers(1, &screenFbo);
        glGenTextures(1, &screenColor);
        glGenRenderbuffers(1, &screenDepth);
    }
    glBindTexture(GL_TEXTURE_2D, screenColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frameWidth, frameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameWidth, frameHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    screenFboWidth = frameWidth;
    screenFboHeight = frameHeight;
}

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
    frameWidth = std::max(screenWidth, 1);
    frameHeight = std::max(screenHeight, 1);
    offscreenScreen = frameWidth != drawableWidth || frameHeight != drawableHeight;
    if (offscreenScreen) {
        EnsureScreenTarget();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    SetTarget(nullptr);
}

void GlBackend::SetTarget(const RenderTexture* target) {
    currentTarget = target;
    if (target) {
        EnsureTarget(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, target->gpu.handles[1]);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenScreen ? screenFbo : 0);
    }
}

void GlBackend::EnsureTarget(const RenderTexture& target) {
    GpuSlot& slot = target.gpu;
    if (slot.generation == generation && slot.width == target.width() && slot.height == target.height()) {
        return;
    }
    if (slot.generation != generation) {
        slot = GpuSlot{};
        slot.generation = generation;
        slot.kind = GpuSlot::Kind::RenderTarget;
        glGenTextures(1, &slot.handles[0]);
        glGenFramebuffers(1, &slot.handles[1]);
        glGenRenderbuffers(1, &slot.handles[2]);
    }
    ForgetCleared(slot.handles[1]);  // new storage holds nothing known
    const GLint filter = target.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, slot.handles[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, slot.handles[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width(), target.height());
    glBindFramebuffer(GL_FRAMEBUFFER, slot.handles[1]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.handles[0], 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, slot.handles[2]);
    slot.width = target.width();
    slot.height = target.height();
    slot.version = target.version();
}

void GlBackend::SetView(const ViewParams& view) {
    viewProjection = view.projection * view.view;
    viewport = view.viewport;
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               std::max(static_cast<GLsizei>(viewport.width + 0.5f), 1),
               std::max(static_cast<GLsizei>(viewport.height + 0.5f), 1));
}

GlBackend::ClearedTarget* GlBackend::ClearedState(uint32_t framebuffer) {
    for (ClearedTarget& t : clearedTargets) {
        if (t.framebuffer == framebuffer) {
            return &t;
        }
    }
    return nullptr;
}

void GlBackend::ForgetCleared(uint32_t framebuffer) {
    std::erase_if(clearedTargets, [framebuffer](const ClearedTarget& t) { return t.framebuffer == framebuffer; });
}

void GlBackend::TouchTarget() {
    if (currentTarget && !clearedTargets.empty()) {
        ForgetCleared(currentTarget->gpu.handles[1]);
    }
}

void GlBackend::Clear(bool color, const Color& c, bool depth) {
    if (!color && !depth) {
        return;
    }
    const Color value(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                      std::clamp(c.a, 0.0f, 1.0f));
    // A render texture nothing has been drawn into since the same clear already holds what this clear would write
    // (a camera with nothing in view, frame after frame). The window's buffers are new after every swap.
    const bool wholeTexture = currentTarget && viewport == Rect(0, 0, static_cast<float>(currentTarget->width()),
                                                                static_cast<float>(currentTarget->height()));
    if (wholeTexture) {
        if (const ClearedTarget* state = ClearedState(currentTarget->gpu.handles[1])) {
            color = color && !(state->color && state->colorValue == value);
            depth = depth && !state->depth;
            if (!color && !depth) {
                return;
            }
        }
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
              std::max(static_cast<GLsizei>(viewport.width + 0.5f), 1),
              std::max(static_cast<GLsizei>(viewport.height + 0.5f), 1));
    GLbitfield bits = 0;
    if (color) {
        glClearColor(value.r, value.g, value.b, value.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    if (!wholeTexture) {
        TouchTarget();
        return;
    }
    ClearedTarget* state = ClearedState(currentTarget->gpu.handles[1]);
    if (!state) {
        ClearedTarget fresh;
        fresh.framebuffer = currentTarget->gpu.handles[1];
        clearedTargets.push_back(fresh);
        state = &clearedTargets.back();
    }
    if (color) {
        state->color = true;
        state->colorValue = value;
    }
    state->depth = state->depth || depth;
}

void GlBackend::UploadMesh(const Mesh& mesh) {
    GpuSlot& slot = mesh.gpu;
    if (slot.generation == generation && slot.version == mesh.version()) {
        return;
    }
    if (slot.generation != generation) {
        slot = GpuSlot{};
        slot.generation = generation;
        slot.kind = GpuSlot::Kind::Mesh;
        glGenVertexArrays(1, &slot.handles[0]);
        glGenBuffers(1, &slot.handles[1]);
        glGenBuffers(1, &slot.handles[2]);
    }
    std::vector<MeshVertex> data(mesh.vertices.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        data[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<uint32_t> indices;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    glBindVertexArray(slot.handles[0]);
    glBindBuffer(GL_ARRAY_BUFFER, slot.handles[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.handles[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    slot.version = mesh.version();
}

void GlBackend::BindTexture(const Texture* texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        return;
    }
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        if (rt->gpu.generation != generation) {
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            return;
        }
        glBindTexture(GL_TEXTURE_2D, rt->gpu.handles[0]);
        return;
    }
    const auto* image = static_cast<const Texture2D*>(texture);
    GpuSlot& slot = image->gpu;
    if (slot.generation != generation || slot.width != image->width() || slot.height != image->height()) {
        if (slot.generation != generation) {
            slot = GpuSlot{};
            slot.generation = generation;
            slot.kind = GpuSlot::Kind::Texture;
            glGenTextures(1, &slot.handles[0]);
        }
        // Spare storage of the old size is of no use any more.
        DeleteSpareTextures(slot);
        SpecifyTexture(*image, slot.handles[0]);
        slot.width = image->width();
        slot.height = image->height();
        slot.version = image->version();
        image->ClearChanged();
        return;
    }
    if (slot.version == image->version()) {
        glBindTexture(GL_TEXTURE_2D, slot.handles[0]);
        return;
    }
    const int top = image->ChangedTop();
    const int bottom = image->ChangedBottom();
    if (top == 0 && bottom == image->height()) {
        // A whole new picture (a clip's next frame): written into the storage drawn longest ago, never into the one
        // the frames still being rasterised read, which would make the driver wait for them to finish first.
        const uint32_t oldest = slot.handles[kTextureCopies - 1];
        std::copy_backward(slot.handles, slot.handles + kTextureCopies - 1, slot.handles + kTextureCopies);
        slot.handles[0] = oldest;
        if (!oldest) {
            glGenTextures(1, &slot.handles[0]);
            SpecifyTexture(*image, slot.handles[0]);
        } else {
            glBindTexture(GL_TEXTURE_2D, oldest);
            UploadRows(*image, 0, bottom);
        }
    } else {
        glBindTexture(GL_TEXTURE_2D, slot.handles[0]);
        if (bottom > top) {
            UploadRows(*image, top, bottom);
        }
    }
    image->ClearChanged();
    slot.version = image->version();
}

void GlBackend::SpecifyTexture(const Texture2D& image, uint32_t handle) {
    const GLint filter = image.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels());
    // A tiled picture is seen far off at grazing angles (the floor, the sea): mipmaps keep it from shimmering. Each
    // pixel reads the one nearest level, smoothed within it: blending two levels as well doubles what the software
    // renderer samples over the sea's half of the frame, for a step between levels that the soft snow and water
    // pictures do not show.
    const bool tiled = image.wrapMode == TextureWrapMode::Repeat;
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (tiled) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    tiled && filter == GL_LINEAR ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlBackend::UploadRows(const Texture2D& image, int top, int bottom) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image.width(), bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.Pixels() + static_cast<size_t>(top) * static_cast<size_t>(image.width()) * 4);
    if (image.wrapMode == TextureWrapMode::Repeat) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlBackend::DeleteSpareTextures(GpuSlot& slot) {
    for (int i = 1; i < kTextureCopies; ++i) {
        if (slot.handles[i]) {
            glDeleteTextures(1, &slot.handles[i]);
            slot.handles[i] = 0;
        }
    }
}

uint32_t GlBackend::EffectProgram(const std::string& fragmentSource, const std::string& name) {
    auto found = effectPrograms.find(fragmentSource);
    if (found != effectPrograms.end()) {
        return found->second;
    }
    const std::string kept = failure;  // a shader of an effect does not make the backend unusable
    const uint32_t program = Compile(kFullscreenVertex, fragmentSource.c_str());
    if (!program) {
        Log::Warning("the image effect shader " + name + " does not build: " + failure);
    }
    failure = kept;
    effectPrograms.emplace(fragmentSource, program);
    return program;
}

bool GlBackend::SupportsShader(const Shader& shader) {
    return ready && EffectProgram(shader.fragmentSource(), shader.name()) != 0;
}

void GlBackend::DrawFullscreenPass(const Texture& source, const RenderTexture* destination,
                                   const EffectMaterial* material) {
    if (!ready) {
        return;
    }
    const uint32_t program = material ? EffectProgram(material->shader().fragmentSource(), material->shader().name())
                                      : EffectProgram(kCopyFragment, "copy");
    if (!program) {
        return;
    }
    if (!fullscreenVao) {
        glGenVertexArrays(1, &fullscreenVao);
    }
    SetTarget(destination);
    TouchTarget();
    const int width = destination ? destination->width() : frameWidth;
    const int height = destination ? destination->height() : frameHeight;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyBlend(BlendMode::Opaque);
    glUseProgram(program);
    auto sampler = [&](const std::string& name, const Texture* texture, int unit) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        if (at < 0) {
            return;
        }
        BindTexture(texture, unit);
        glUniform1i(at, unit);
        // A picture as large as the pass is read at its texels' centres, where a smoothed read gives the texel
        // itself: the plain read costs a quarter of the fetches.
        const bool sameSize = texture && texture->width() == width && texture->height() == height;
        glBindSampler(static_cast<GLuint>(unit), sameSize ? texelSampler : 0);
        if (texture) {
            const GLint size = glGetUniformLocation(program, (name + "_TexelSize").c_str());
            if (size >= 0) {
                glUniform4f(size, 1.0f / static_cast<float>(texture->width()),
                            1.0f / static_cast<float>(texture->height()), static_cast<float>(texture->width()),
                            static_cast<float>(texture->height()));
            }
        }
    };
    int unit = 0;
    sampler("_MainTex", &source, unit++);
    if (material) {
        for (const auto& [name, texture] : material->textures()) {
            sampler(name, texture, unit++);
        }
        for (const auto& [name, value] : material->floats()) {
            if (const GLint at = glGetUniformLocation(program, name.c_str()); at >= 0) {
                glUniform1f(at, value);
            }
        }
        for (const auto& [name, value] : material->vectors()) {
            if (const GLint at = glGetUniformLocation(program, name.c_str()); at >= 0) {
                glUniform4f(at, value.x, value.y, value.z, value.w);
            }
        }
    }
    glBindVertexArray(fullscreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    for (int u = 0; u < unit; ++u) {
        glBindSampler(static_cast<GLuint>(u), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // The next draw sets its own view again.
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               std::max(static_cast<GLsizei>(viewport.width + 0.5f), 1),
               std::max(static_cast<GLsizei>(viewport.height + 0.5f), 1));
}

void GlBackend::DrawPassWithin(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                               const Rect& area, OutsidePass outside) {
    const int width = destination ? destination->width() : frameWidth;
    const int height = destination ? destination->height() : frameHeight;
    // The area in whole pixels, rounded outwards.
    const auto pixel = [](float at, int size, bool up) {
        const float scaled = at * static_cast<float>(size);
        return std::clamp(static_cast<int>(up ? std::ceil(scaled) : std::floor(scaled)), 0, size);
    };
    const int left = pixel(area.xMin(), width, false), right = pixel(area.xMax(), width, true);
    const int bottom = pixel(area.yMin(), height, false), top = pixel(area.yMax(), height, true);
    const auto* picture = dynamic_cast<const RenderTexture*>(&source);
    const bool copyable =
        picture && picture->gpu.generation == generation && picture->width() == width && picture->height() == height;
    if (!ready || (left == 0 && bottom == 0 && right == width && top == height) ||
        (outside == OutsidePass::Source && !copyable)) {
        DrawFullscreenPass(source, destination, material);
        return;
    }
    SetTarget(destination);
    TouchTarget();
    glDisable(GL_SCISSOR_TEST);
    if (outside == OutsidePass::Black) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        // A plain copy of the picture costs the software renderer far less than a pass over every pixel. A window
        // with smoothed (multisampled) edges takes no copy: the picture is drawn onto it.
        const GLuint target = destination ? destination->gpu.handles[1] : (offscreenScreen ? screenFbo : 0);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
        if (samples > 0) {
            DrawFullscreenPass(source, destination, nullptr);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->gpu.handles[1]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
        }
    }
    if (right <= left || top <= bottom) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    DrawFullscreenPass(source, destination, material);
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::ApplyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void GlBackend::DrawMesh(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                         const LightParams& light) {
    if (!ready || submesh < 0 || submesh >= mesh.subMeshCount() || mesh.GetTriangles(submesh).empty()) {
        return;
    }
    UploadMesh(mesh);
    size_t offset = 0;
    for (int s = 0; s < submesh; ++s) {
        offset += mesh.GetTriangles(s).size();
    }
    TouchTarget();
    const bool lit = material.shader == ShaderKind::Lit || material.shader == ShaderKind::LitTransparent;
    const Program& p = meshPrograms[MeshVariant(lit, material.mainTexture != nullptr)];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glm::mat3 linear(model);
    float det = glm::determinant(linear);
    glm::mat3 normalMatrix = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const Color& c = material.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    Vector3 towards = math::Normalized(light.towardsLight);
    glUniform3f(p.towardsLight, towards.x, towards.y, towards.z);
    glUniform3f(p.lightColor, light.lightColor.r, light.lightColor.g, light.lightColor.b);
    glUniform3f(p.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(p.emission, material.emission.r, material.emission.g, material.emission.b);
    glUniform1i(p.texture, 0);
    BindTexture(material.mainTexture.get(), 0);

    glEnable(GL_DEPTH_TEST);
    const bool transparent = material.IsTransparent();
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    ApplyBlend(material.shader == ShaderKind::Additive ? BlendMode::Additive
                                                       : (transparent ? BlendMode::Alpha : BlendMode::Opaque));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirrored object (negative scale) turns its triangles round.
    glFrontFace(det < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.gpu.handles[0]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.GetTriangles(submesh).size()), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(offset * sizeof(uint32_t)));
    glBindVertexArray(0);
    glFrontFace(GL_CW);
}

void GlBackend::DrawBackdrop(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                             const LightParams& light) {
    // Strictly behind: where a surface lies exactly as deep as the backdrop, the surface keeps its pixel, as it
    // would had the backdrop been drawn first.
    glDepthFunc(GL_LESS);
    DrawMesh(mesh, submesh, material, model, light);
    glDepthFunc(GL_LEQUAL);
}

void GlBackend::DrawVertices(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                             const Texture* texture, BlendMode blend, bool depthTest, const Matrix4& model) {
    if (!ready || indexCount == 0 || vertexCount == 0) {
        return;
    }
    TouchTarget();
    const Program& p = uiProgram;
    glUseProgram(p.id);
    Matrix4 mvp = viewProjection * model;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniform1i(p.texture, 0);
    BindTexture(texture, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const size_t vbytes = vertexCount * sizeof(UIVertex);
    if (vbytes > uiVboBytes) {
        uiVboBytes = std::max(vbytes, uiVboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices);
    const size_t ibytes = indexCount * sizeof(uint32_t);
    if (ibytes > uiIboBytes) {
        uiIboBytes = std::max(ibytes, uiIboBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices);
    glDisable(GL_CULL_FACE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    ApplyBlend(blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GlBackend::EndFrame() {
    if (offscreenScreen) {
        // Stretch the frame onto the window with a textured quad: a blit cannot write into a window with
        // smoothed (multisampled) edges.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(uiProgram.id);
        const Matrix4 identity(1.0f);
        glUniformMatrix4fv(uiProgram.mvp, 1, GL_FALSE, &identity[0][0]);
        glUniform1i(uiProgram.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, screenColor);
        const UIVertex quad[4] = {{{-1, -1, 0}, {0, 0}, 0xffffffffu},
                                  {{-1, 1, 0}, {0, 1}, 0xffffffffu},
                                  {{1, 1, 0}, {1, 1}, 0xffffffffu},
                                  {{1, -1, 0}, {1, 0}, 0xffffffffu}};
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        if (uiVboBytes < sizeof(quad)) {
            uiVboBytes = sizeof(quad);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
        if (uiIboBytes < sizeof(order)) {
            uiIboBytes = sizeof(order);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(order), order);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    // At most one frame drawn ahead: the frame before this one must be done. A software renderer otherwise queues
    // frame after frame and then makes one frame wait for all of them.
    if (previousFrameDone) {
        glClientWaitSync(static_cast<GLsync>(previousFrameDone), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
        glDeleteSync(static_cast<GLsync>(previousFrameDone));
    }
    previousFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlBackend::Finish() const {
    glFinish();
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = drawableWidth;
    height = drawableHeight;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    return glGetError() == GL_NO_ERROR;
}

bool GlBackend::ReadPixels(const RenderTexture& texture, std::vector<uint8_t>& rgba) const {
    if (texture.gpu.generation != generation) {
        return false;
    }
    const int w = texture.width(), h = texture.height();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture.gpu.handles[1]);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, bottomUp.data() + static_cast<size_t>(h - 1 - y) * row,
                    row);
    }
    return true;
}

void GlBackend::ReleaseSlot(GpuSlot& slot) {
    switch (slot.kind) {
        case GpuSlot::Kind::Mesh: {
            glDeleteVertexArrays(1, &slot.handles[0]);
            GLuint buffers[2] = {slot.handles[1], slot.handles[2]};
            glDeleteBuffers(2, buffers);
            break;
        }
        case GpuSlot::Kind::RenderTarget:
            ForgetCleared(slot.handles[1]);
            glDeleteFramebuffers(1, &slot.handles[1]);
            glDeleteRenderbuffers(1, &slot.handles[2]);
            glDeleteTextures(1, &slot.handles[0]);
            break;
        case GpuSlot::Kind::Texture:
            DeleteSpareTextures(slot);
            glDeleteTextures(1, &slot.handles[0]);
            break;
        case GpuSlot::Kind::None:
            break;
    }
}

}  // namespace engine
