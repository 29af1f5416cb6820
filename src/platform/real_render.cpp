// real_render.cpp - the OpenGL 3.3 batch renderer (see real_render.h).
//
// One vertex array and one static index buffer of quads. The fragment work
// is kept tiny because Mesa's software rasteriser pays for every instruction
// per pixel: three tiny shaders, no uniforms per quad. A quad has one colour,
// so it is not interpolated (flat), and nothing here is in perspective, so
// texture coordinates skip the per-pixel divide (noperspective); together
// that takes about a fifth off the software rasteriser's work per sprite.
#include "platform/real_render.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "platform/real_gl.h"

using namespace realgl;

namespace realrender {

//----------------------------------------------------------------------------
// Types and globals
//----------------------------------------------------------------------------

namespace {

struct Vertex {
    float x, y, u, v;
    uint32_t rgba;
};

// 16384 quads keep every index within 16 bits.
constexpr int kMaxQuads = 16384;

enum Program { PROG_PLAIN, PROG_SOLID, PROG_PREMULTIPLIED, PROG_COUNT };

struct RenderState {
    bool ready = false;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint programs[PROG_COUNT] = {};
    GLint viewLoc[PROG_COUNT] = {};
    GLuint white = 0;
    int width = 1, height = 1;              // drawable size in pixels
    std::vector<Vertex> verts;              // the frame's pending quads
    int texture = -1, blend = -1;           // what the pending quads use
    int boundProgram = -1;
};

RenderState R;
bool g_premultiplied = true;    // outlives windows, like the wish below

// The picture presented last, copied on the GPU while asked for: after a
// swap the back buffer holds nothing reliable, and a frame that frameskip
// leaves undrawn has no picture of its own.
struct KeptPicture {
    bool wanted = false;
    bool valid = false;
    GLuint texture = 0;
    int width = 0, height = 0;
} Kept;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec4 uView;
noperspective out vec2 vUV;
flat out vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uView.xy + uView.zw, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// Plain: shade (multiplying) blending. Solid drawing does not blend, but
// keeps holes where the modulated alpha is below one half, so masked images
// stay masked. Alpha and light blending get the colour already multiplied
// by its alpha and blend with GL_ONE: the same sums, but the software
// rasteriser's blend stage then skips a multiply per channel, about a tenth
// of a sprite's cost.
const char* kFragmentShaders[PROG_COUNT] = {
    R"(#version 330 core
noperspective in vec2 vUV; flat in vec4 vColor; uniform sampler2D uTex; out vec4 oColor;
void main() { oColor = texture(uTex, vUV) * vColor; }
)",
    R"(#version 330 core
noperspective in vec2 vUV; flat in vec4 vColor; uniform sampler2D uTex; out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a < 0.5) discard;
    oColor = vec4(c.rgb, 1.0);
}
)",
    R"(#version 330 core
noperspective in vec2 vUV; flat in vec4 vColor; uniform sampler2D uTex; out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUV);
    float a = t.a * vColor.a;
    oColor = vec4(t.rgb * vColor.rgb * a, a);
}
)"};

//----------------------------------------------------------------------------
// Module functions
//----------------------------------------------------------------------------

// True when a shader (or program) reached its status; else logs why.
bool Succeeded(GLuint object, GLenum status, bool isProgram, const char* what) {
    GLint ok = 0;
    (isProgram ? glGetProgramiv : glGetShaderiv)(object, status, &ok);
    if (ok) return true;
    char log[512] = {};
    (isProgram ? glGetProgramInfoLog : glGetShaderInfoLog)(object, sizeof log - 1, nullptr, log);
    PlatformLog(std::string(what) + " failed: " + log);
    return false;
}

// Compiles one shader stage; 0 and a log line on failure.
GLuint CompileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (Succeeded(shader, GL_COMPILE_STATUS, false, "Shader compile")) return shader;
    glDeleteShader(shader);
    return 0;
}

// Links the shared vertex stage with one fragment stage.
GLuint LinkProgram(const char* fragmentSource) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Succeeded(program, GL_LINK_STATUS, true, "Shader link")) {
        glDeleteProgram(program);
        return 0;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    return program;
}

// Which shader a blend mode draws with.
Program ProgramFor(int blend) {
    if (blend == BLEND_SOLID) return PROG_SOLID;
    return blend == BLEND_SHADE || !g_premultiplied ? PROG_PLAIN : PROG_PREMULTIPLIED;
}

// Sets the fixed-function blending of a blend mode.
void ApplyBlend(int blend) {
    switch (blend) {
        case BLEND_SOLID:
            glDisable(GL_BLEND);
            break;
        case BLEND_SHADE:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case BLEND_LIGHT:
            glEnable(GL_BLEND);
            glBlendFunc(g_premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            glEnable(GL_BLEND);
            glBlendFunc(g_premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace

// Sets up shaders and buffers on the current context; false if GL is unusable.
bool Init() {
    Shutdown();
    if (!LoadFunctions()) {
        PlatformLog("OpenGL 3.3 entry points missing");
        return false;
    }
    for (int p = 0; p < PROG_COUNT; p++) {
        R.programs[p] = LinkProgram(kFragmentShaders[p]);
        if (!R.programs[p]) return false;
        R.viewLoc[p] = glGetUniformLocation(R.programs[p], "uView");
    }
    glGenVertexArrays(1, &R.vao);
    glBindVertexArray(R.vao);
    glGenBuffers(1, &R.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, R.vbo);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, x));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, u));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          (void*)offsetof(Vertex, rgba));
    for (GLuint a = 0; a < 3; a++) glEnableVertexAttribArray(a);

    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; q++) {
        const uint16_t b = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &R.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, R.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                 GL_STATIC_DRAW);

    const uint8_t white[4] = {255, 255, 255, 255};
    R.ready = true;
    R.white = static_cast<GLuint>(CreateTexture(1, 1, white, false));
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    R.verts.reserve(kMaxQuads * 4);
    R.texture = R.blend = R.boundProgram = -1;
    SetView(R.width, R.height);
    return glGetError() == GL_NO_ERROR;
}

// Releases every GL object (before the context goes away).
void Shutdown() {
    if (!R.ready) return;
    for (GLuint& p : R.programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    glDeleteBuffers(1, &R.vbo);
    glDeleteBuffers(1, &R.ibo);
    glDeleteVertexArrays(1, &R.vao);
    glDeleteTextures(1, &R.white);
    if (Kept.texture) glDeleteTextures(1, &Kept.texture);
    Kept.texture = 0;
    Kept.valid = false;
    const RenderState fresh;
    R.ready = false;
    std::copy(fresh.programs, fresh.programs + PROG_COUNT, R.programs);
    R.vao = R.vbo = R.ibo = R.white = 0;
    R.verts.clear();
}

// Tells the renderer the drawable's size in pixels.
void SetView(int w, int h) {
    Flush();
    R.width = std::max(w, 1);
    R.height = std::max(h, 1);
    if (!R.ready) return;
    glViewport(0, 0, R.width, R.height);
    // Pixel (0, 0) is the top-left corner, y growing downwards.
    for (int p = 0; p < PROG_COUNT; p++) {
        glUseProgram(R.programs[p]);
        glUniform4f(R.viewLoc[p], 2.0f / R.width, -2.0f / R.height, -1.0f, 1.0f);
    }
    R.boundProgram = -1;
}

// Creates a texture from RGBA bytes, top row first; 0 when GL is not up.
int CreateTexture(int w, int h, const uint8_t* rgba, bool filtered) {
    if (!R.ready || w <= 0 || h <= 0) return 0;
    Flush();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    R.texture = -1;     // the binding changed under the batch
    return static_cast<int>(tex);
}

// Replaces a rectangle of a texture's pixels.
void UpdateTexture(int texture, int x, int y, int w, int h, const uint8_t* rgba) {
    if (!R.ready || texture <= 0 || w <= 0 || h <= 0) return;
    Flush();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    R.texture = -1;
}

// Frees a texture; the white pixel stays.
void DeleteTexture(int texture) {
    if (!R.ready || texture <= 0 || static_cast<GLuint>(texture) == R.white) return;
    Flush();
    GLuint tex = static_cast<GLuint>(texture);
    glDeleteTextures(1, &tex);
    R.texture = -1;
}

// Queues a quad; switching texture or blend mode draws what came before.
void Quad(const platform::Quad& q) {
    const int texture = q.texture ? static_cast<int>(q.texture) : static_cast<int>(R.white);
    if (texture != R.texture || q.blend != R.blend || R.verts.size() >= kMaxQuads * 4) {
        Flush();
        R.texture = texture;
        R.blend = q.blend;
    }
    uint32_t rgba;
    const uint8_t bytes[4] = {q.r, q.g, q.b, q.a};
    std::memcpy(&rgba, bytes, 4);
    const size_t at = R.verts.size();
    R.verts.resize(at + 4);
    Vertex* v = &R.verts[at];
    for (int i = 0; i < 4; i++) v[i] = {q.v[i].x, q.v[i].y, q.v[i].u, q.v[i].v, rgba};
}

// Switches between premultiplied and straight alpha and light blending.
void PremultiplyBlending(bool on) {
    Flush();
    g_premultiplied = on;
    R.blend = -1;   // the next quad sets the blending afresh
}

// Fills the whole back buffer; anything queued before is dropped unseen.
void Clear(int r, int g, int b) {
    R.verts.clear();
    if (!R.ready) return;
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws whatever is queued.
void Flush() {
    if (R.verts.empty()) return;
    if (!R.ready) {
        R.verts.clear();
        return;
    }
    const int program = ProgramFor(R.blend);
    if (program != R.boundProgram) {
        glUseProgram(R.programs[program]);
        R.boundProgram = program;
    }
    ApplyBlend(R.blend);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(R.texture));
    glBindVertexArray(R.vao);
    // Orphaning the store lets the driver hand out fresh memory instead of
    // waiting for the previous draw to finish reading it.
    glBindBuffer(GL_ARRAY_BUFFER, R.vbo);
    glBufferData(GL_ARRAY_BUFFER, R.verts.size() * sizeof(Vertex), R.verts.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(R.verts.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    R.verts.clear();
}

// Draws whatever is queued and sends it on to the rasteriser at once.
void HandOver() {
    Flush();
    if (R.ready) glFlush();
}

// Keeps (or stops keeping) a copy of every presented picture.
void KeepPresented(bool on) {
    Kept.wanted = on;
    if (!on) Kept.valid = false;
}

// Copies the finished back buffer into the kept texture.
void BeforeSwap() {
    if (!Kept.wanted || !R.ready) return;
    Flush();
    if (!Kept.texture || Kept.width != R.width || Kept.height != R.height) {
        if (!Kept.texture) glGenTextures(1, &Kept.texture);
        glBindTexture(GL_TEXTURE_2D, Kept.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, R.width, R.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        Kept.width = R.width;
        Kept.height = R.height;
    }
    glBindTexture(GL_TEXTURE_2D, Kept.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, R.width, R.height);
    R.texture = -1;     // the binding changed under the batch
    Kept.valid = true;
}

// Copies w x h pixels of the back buffer (or of the kept copy of the
// presented picture) into rgba, top row first, opaque.
bool ReadBack(int x, int y, int w, int h, uint8_t* rgba, bool presented) {
    if (w <= 0 || h <= 0) return false;
    std::memset(rgba, 0, size_t(w) * h * 4);
    for (size_t i = 3; i < size_t(w) * h * 4; i += 4) rgba[i] = 255;
    Flush();
    // Clip to the window: GL leaves pixels outside it undefined.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, R.width), y1 = std::min(y + h, R.height);
    if (!R.ready) return false;
    if (x1 <= x0 || y1 <= y0) return true;
    const int cw = x1 - x0, ch = y1 - y0;
    std::vector<uint8_t> rows(size_t(cw) * ch * 4);
    // GL counts rows from the bottom of the window.
    int firstRow = R.height - y1, rowLength = cw, skip = 0;
    if (presented) {
        if (!Kept.valid || Kept.width != R.width || Kept.height != R.height) return false;
        rows.resize(size_t(R.width) * R.height * 4);
        glBindTexture(GL_TEXTURE_2D, Kept.texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        R.texture = -1;
        rowLength = R.width;
        skip = x0;
    } else {
        glReadBuffer(GL_BACK);
        glReadPixels(x0, firstRow, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        firstRow = 0;
    }
    for (int row = 0; row < ch; row++) {
        const uint8_t* src = &rows[(size_t(firstRow + ch - 1 - row) * rowLength + skip) * 4];
        uint8_t* dst = &rgba[(size_t(y0 - y + row) * w + (x0 - x)) * 4];
        std::memcpy(dst, src, size_t(cw) * 4);
        for (int i = 0; i < cw; i++) dst[i * 4 + 3] = 255;
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace realrender
