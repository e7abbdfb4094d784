// OpenGL drawing of a FrameData: instanced calls per batch, then text and UI from the glyph atlas.
#include "app/desktop/GlRenderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace suds::app {
namespace {

// One source for desktop OpenGL 3.3 and WebGL2 (OpenGL ES 3.0): the shaders below start after this
// line, which differs only in the version; the precision lines are what ES requires and 3.3 accepts.
#ifdef __EMSCRIPTEN__
constexpr const char* kPrelude = "#version 300 es\n";
#else
constexpr const char* kPrelude = "#version 330 core\n";
#endif
constexpr const char* kPrecision = "precision highp float;\nprecision highp int;\n";

// Instances live in a 2D float texture (WebGL2 has no buffer textures), seven RGBA texels each (model
// columns, colour, params, surface), kInstancesPerRow to a row so that one instance never straddles
// two rows and a row stays inside the smallest texture width OpenGL 3.3 allows (1024).
constexpr int kTexelsPerInstance = 7;
// Seven texels times 146 gives 1022, the largest multiple of seven within 1024; 147 instances
// would need 1029 and trip the second assert below.
constexpr int kInstancesPerRow = 146;
constexpr int kInstanceRowTexels = kTexelsPerInstance * kInstancesPerRow;
// UploadInstances hands the instance vector to the driver as raw texels, so the struct must be
// exactly 28 floats with no padding. Another Vec4 in InstanceData means raising
// kTexelsPerInstance, lowering kInstancesPerRow and changing the literal 7 and the texel fetches
// in the scene vertex shader together.
static_assert(sizeof(InstanceData) == kTexelsPerInstance * 4 * sizeof(float));
static_assert(kInstanceRowTexels <= 1024);

// Samples per pixel of the offscreen target; fewer when the driver offers fewer. A software
// rasteriser shades every sample, which would cost several times the frame: there it is off.
constexpr int kMultisamples = 4;

// The driver's name for the renderer. A page's WebGL names its real renderer only once the page
// has enabled the debug renderer extension; until then the name is empty.
std::string RendererName() {
#ifdef __EMSCRIPTEN__
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    const auto* name = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer));
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    // A name the driver does not give leaves an error behind; it must not show up later.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // A null name becomes the empty string, which IsSoftwareRenderer below takes as software, so
    // multisampling stays off.
    return name ? name : "";
}

// Unnamed counts as software: multisampling only where the GPU is known to do it cheaply.
bool IsSoftwareRenderer(const std::string& name) {
    if (name.empty()) return true;
    // Matches a case-sensitive part of the name, since drivers tend to add versions and CPU
    // details around these words.
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// Each draw covers `uCopies` copies of the mesh per instance, so software rasterisers run their
// per-instance set-up once for a whole group of shapes rather than once per shape.
//
// Light is worked out per vertex (a software rasteriser pays for every instruction of the fragment
// stage at every pixel): a sky-to-ground hemisphere for the ambient, a warm key light, a cool rim
// towards the silhouette and, for glossy surfaces, a soft highlight; then the fog, fading into the
// horizon's colour with distance.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCopy;
uniform highp sampler2D uInstances;
uniform int uBase;
uniform int uCopies;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uKeyLight;
uniform vec3 uRimLight;
uniform vec3 uCameraForward;
out vec4 vColor;
out vec2 vUv;
out vec3 vLight;
out vec3 vGlow;
out float vLocalY;
out float vDepth;
flat out vec4 vParams;
void main() {
    int instance = uBase + gl_InstanceID * uCopies + int(aCopy + 0.5);
    ivec2 at = ivec2((instance % INSTANCES_PER_ROW) * 7, instance / INSTANCES_PER_ROW);
    mat4 m = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                  texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
    vec4 iColor = texelFetch(uInstances, at + ivec2(4, 0), 0);
    vec4 iParams = texelFetch(uInstances, at + ivec2(5, 0), 0);
    vec4 iSurface = texelFetch(uInstances, at + ivec2(6, 0), 0);
    int mode = int(iParams.x + 0.5);
    mat3 m3 = mat3(m);
    // M * S^-2 is the normal matrix of a rotation-and-scale model matrix, without an inverse.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal / max(s2, vec3(1e-8))));
    vec4 world = m * vec4(aPos, 1.0);
    vec4 clip = uViewProj * world;
    if (mode == 6) {
        // Inverted hull pushed out along the screen-space normal: a rim of constant pixel width.
        vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
        float len = length(dir);
        if (len > 1e-5) clip.xy += dir / len * iParams.y * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
    vec3 v = normalize(uCameraPos - world.xyz);
    if (mode < 3) {
        float diffuse = max(dot(n, uLightDir), 0.0);
        vLight = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) + uKeyLight * diffuse;
        // The rim lights the sides of things, not floors and table tops seen at a low angle.
        float facing = 1.0 - abs(dot(n, v));
        vGlow = uRimLight * (facing * facing * facing * (1.0 - abs(n.y)));
        float gloss = iSurface.x;
        if (gloss > 0.0) {
            float h = max(dot(n, normalize(uLightDir + v)), 0.0);
            vGlow += vec3(gloss * 0.5) * pow(h, 4.0 + gloss * 24.0);
        }
    } else {
        vLight = vec3(1.0);
        vGlow = vec3(0.0);
    }
    // Depth along the view, which is linear across a triangle however large: the ground's fog is
    // right at every pixel though its corners lie far away.
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
    vUv = aUv;
    if (mode == 1 && int(iParams.w + 0.5) == 3) {
        // Grime sticks to the surface: the world position on the plane the face turns to most.
        vec3 an = abs(n);
        vec2 plane = an.y > max(an.x, an.z) ? world.xz : (an.x > an.z ? world.zy : world.xy);
        vUv = plane * 0.45;
    }
    vColor = iColor;
    vParams = iParams;
    vLocalY = (aPos.y - iParams.z) / max(iParams.w - iParams.z, 1e-5);
}
)";

// The mode numbers in both scene stages are the values of ShadeMode written as literals, so
// renumbering the enum means editing the shaders too. Modes 3 and 6 match no branch and keep the
// instance's plain colour. For grime at alpha 0.5 the threshold is 0.5 * 0.9 + 0.08 = 0.53, so
// pixels whose noise is above 0.53 are discarded. For a ring, params.y is the angle in degrees
// where it ends and params.z the inner radius as a share of the outer one.
const char* kSceneFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vLight;
in vec3 vGlow;
in float vLocalY;
in float vDepth;
flat in vec4 vParams;
uniform sampler2D uNoise;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 c = vColor;
    // The inside of an open vessel, seen past its rim, is in its own shade.
    vec3 light = gl_FrontFacing ? vLight : vLight * 0.7;
    vec3 glow = vGlow;
    if (mode == 1) {
        // The base texture's pattern, scrolled by the texture offset: stripes, checker, grid or grime.
        vec2 uv = (vUv + vParams.yz) * 4.0;
        int pattern = int(vParams.w + 0.5);
        bool dark = false;
        if (pattern == 3) {
            // Fully dirty at alpha 1; the blotches shrink as it falls and are gone at 0.
            float n = texture(uNoise, vUv).r;
            if (n > c.a * 0.9 + 0.08) discard;
            c.rgb *= 0.75 + 0.5 * n;
            c.a = 0.92;
        } else if (pattern == 1) {
            dark = (int(floor(uv.x)) + int(floor(uv.y))) % 2 != 0;
        } else if (pattern == 2) {
            vec2 f = fract(uv);
            dark = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)) < 0.06;
        } else {
            dark = fract(uv.x + uv.y) < 0.5;
        }
        if (dark) c.rgb *= 0.7;
    } else if (mode == 7) {
        // Water: the deep colour in the middle of the surface, the shallow one towards its rim.
        float rim = smoothstep(0.25, 1.0, length(vUv * 2.0 - 1.0));
        c.rgb = mix(vParams.yzw, vColor.rgb, rim);
    } else if (mode == 2) {
        if (vLocalY > vParams.y) discard;
        // Seen from inside the vessel is the liquid's surface: lighter and evenly lit.
        if (!gl_FrontFacing) { c.rgb = mix(c.rgb, vec3(1.0), 0.3); light = vLight / max(max(vLight.r, vLight.g), max(vLight.b, 0.01)); }
    } else if (mode == 4) {
        vec2 d = vUv * 2.0 - 1.0;
        float r2 = dot(d, d);
        if (r2 > 1.0) discard;
        float look = vParams.y;
        if (look > 1.5) {
            // A sparkle: four thin points round a bright middle.
            c.a *= clamp(1.0 - abs(d.x * d.y) * 14.0 - r2 * 0.7, 0.0, 1.0);
            c.rgb = mix(c.rgb, vec3(1.0), 0.4 * (1.0 - r2));
        } else if (look > 0.5) {
            // A bubble: clear in the middle, a bright rim and a glint up on one side.
            vec2 g = d - vec2(-0.35, 0.35);
            float glint = max(1.0 - dot(g, g) * 30.0, 0.0);
            c.a *= 0.12 + 0.8 * r2 * r2 + glint;
            c.rgb = mix(c.rgb, vec3(1.0), glint);
        } else {
            c.a *= 1.0 - r2 * r2;
        }
    } else if (mode == 5) {
        vec2 d = vUv * 2.0 - 1.0;
        float r = length(d);
        if (r > 1.0 || r < vParams.z) discard;
        // Clockwise from the top, as a countdown ring reads.
        float angle = degrees(atan(d.x, d.y));
        if (angle < 0.0) angle += 360.0;
        if (angle > vParams.y) discard;
    } else if (mode == 8) {
        // A contact shadow: darkest under the middle, gone at the rim.
        vec2 d = vUv * 2.0 - 1.0;
        float r2 = dot(d, d);
        if (r2 > 1.0) discard;
        c.a *= (1.0 - r2) * (1.0 - r2);
    }
    fragColor = vec4(mix(c.rgb * light + glow, uFogColor, smoothstep(uFog.x, uFog.y, vDepth)), c.a);
}
)";

// The sky behind everything: the horizon's colour up to the camera's background colour overhead, by
// the height of each pixel's view ray.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(corner, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// `up` is the sine of the ray's elevation: at or below -0.05 the pixel is pure horizon colour,
// from 0.55 (about 33 degrees) pure zenith. Draw passes the same horizon colour here and as the
// scene's fog colour, so fully fogged shapes melt into the sky behind them.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float up = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 rgb = mix(uFogColor, uZenith, smoothstep(-0.05, 0.55, up));
    fragColor = vec4(rgb, 1.0);
}
)";

// Serves world labels, world-space canvases and the screen UI alike. Only uMatrix differs: view
// and projection for positions in world units, an orthographic matrix for positions in pixels.
const char* kTextVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMatrix * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// The atlas has one channel, read as coverage and multiplied into the vertex alpha; the colour
// comes from the vertex alone. Coverage 0.006 at alpha 0.5 gives 0.003 and is discarded, so such
// pixels are not blended.
const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).r;
    if (a * vColor.a < 0.004) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Assembles the source as version, precision, the row-size define, then the body, because GLSL
// wants the version line before everything else. That puts four lines ahead of the body, to be
// subtracted from the line numbers in a driver's message. Returns 0 after logging when compilation
// fails.
GLuint Compile(GLenum type, const char* body, const char* what) {
    const std::string source = std::string(kPrelude) + kPrecision + "#define INSTANCES_PER_ROW " +
                               std::to_string(kInstancesPerRow) + "\n" + body;
    const char* src = source.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        LogError(std::string("Shader ") + what + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two shader bodies and returns 0 when a stage or the link fails, which
// makes Init give up. `what` only labels the log messages.
GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader just marks it; the driver frees it together with the program, so
    // the program is the one name left to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        LogError(std::string("Shader ") + what + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A run of one sub-mesh in the index buffer: `copies` copies of it back to back from `offset`, each
// `count` indices long.
struct GpuRange {
    // Counted in indices, not bytes; DrawBatch multiplies by the index size.
    GLsizei offset = 0;
    // The length of a single copy. The whole run is `count` times GpuMesh::copies indices long.
    GLsizei count = 0;
};

// There is no destructor, so whoever drops a GpuMesh must call Release first, with the GL context
// current. Copying one copies only the names, and both copies would then refer to the same
// buffers. A `vao` of 0 means nothing has been created yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // In the order of the mesh's own sub-meshes, so that DrawBatch::subMesh can index it directly.
    std::vector<GpuRange> subs;
    int copies = 1;

    // OpenGL ignores the name 0 when deleting, so this also works on a mesh that was never
    // uploaded. Zeroing the names lets a later Upload create fresh ones.
    void Release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// A mesh asset on the GPU, uploaded again when its version changes and dropped once it is gone.
struct CustomMesh {
    // Weak, so that this cache never keeps an asset alive. Its expiry is what tells
    // DropUnusedMeshes to free the buffers.
    std::weak_ptr<const Mesh> source;
    // The version last examined, whether or not it could be drawn. A new entry's 0 may equal the
    // asset's version; the empty `source` forces the first upload all the same.
    uint64_t version = 0;
    bool drawable = false;
    GpuMesh gpu;
};

// Copies of a mesh per group: a few thousand vertices per group keeps the vertex stage busy.
int CopiesFor(size_t vertexCount) {
    // A mesh of 100 vertices gets 4096 / 100 = 40 copies. A quad of 4 would get 1024 and is held
    // to 128; one of 5000 gives 0 and is raised to 1. The inner max keeps an empty mesh from
    // dividing by zero.
    return std::clamp(4096 / std::max<int>(static_cast<int>(vertexCount), 1), 1, 128);
}

// A mesh asset as interleaved vertices; missing normals are averaged from the faces around a vertex.
std::vector<MeshVertex> VerticesOf(const Mesh& mesh) {
    // Normals and texture coordinates are each optional, but when present they are read at every
    // vertex index, so they must be as long as the positions. Custom calls this only after the
    // mesh has reported no problem.
    std::vector<MeshVertex> out(mesh.vertices.size());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = mesh.vertices[i];
        out[i].normal = mesh.normals.empty() ? Vec3(0) : mesh.normals[i];
        out[i].uv = mesh.uvs.empty() ? Vec2(0) : mesh.uvs[i];
    }
    if (mesh.normals.empty()) {
        // The bound `i + 2` leaves out an incomplete triangle at the end of the index list.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // Front faces wind so that this cross product points inwards.
            Vec3 n = -glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            // The cross product is added without normalising it: its length is twice the
            // triangle's area, so large faces pull a shared vertex's normal more than slivers do.
            for (uint32_t v : {a, b, c}) out[v].normal += n;
        }
        for (MeshVertex& v : out) {
            // A vertex that no triangle uses, or whose faces cancel out, has a sum of about zero.
            // Dividing by that length would put NaN into the lighting, so it gets an upward normal
            // instead.
            float len = glm::length(v.normal);
            v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
        }
    }
    return out;
}

// The light of a scene, from its camera's background colour: the sky fades from that colour
// overhead to a paler horizon, which is also the colour of the distance; the ambient light comes
// from the sky above and the ground below.
struct SkyColours {
    Vec3 zenith, horizon, skyLight, groundLight, rim;
};

// Does not follow the background colour, unlike most of what SkyFor works out.
const Vec3 kKeyLight{0.48f, 0.45f, 0.4f};

// For the default clear colour (0.1, 0.1, 0.12) the zenith is about (0.086, 0.086, 0.103) and the
// horizon (0.55, 0.54, 0.535), halfway to a warm white. The ambient stays mostly neutral: its red
// is 0.8 * 0.56 + 0.2 * 0.06 = 0.46, so a strongly coloured sky only tints the shapes.
SkyColours SkyFor(const Vec4& background) {
    const Vec3 base(background);
    SkyColours s;
    s.zenith = base * 0.86f;
    s.horizon = glm::mix(base, Vec3(1.f, 0.98f, 0.95f), 0.5f);
    s.skyLight = glm::mix(Vec3(0.56f), base * 0.6f, 0.2f);
    s.groundLight = Vec3(0.44f, 0.42f, 0.43f);
    s.rim = glm::mix(Vec3(0.3f), base, 0.4f) * 0.45f;
    return s;
}

// Smooth noise that tiles, kNoiseSize texels square: two octaves of value noise on lattices that
// divide the size, from an integer hash so every build makes the same texture.
constexpr int kNoiseSize = 64;

// Returns the texels row by row, one byte each, as Init uploads them to a one-channel texture. The
// grime pattern in the scene's fragment stage reads it.
std::vector<uint8_t> MakeNoise() {
    // Maps a lattice point to a value from 0 to 1 inclusive. It relies on unsigned arithmetic
    // wrapping round, so the inputs must stay uint32_t.
    auto hash = [](uint32_t x, uint32_t y, uint32_t seed) {
        uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.f;
    };
    // Blends the four lattice values round a texel. With 8 cells, x = 12 lies at 12 * 8 / 64 =
    // 1.5, halfway between lattice columns 1 and 2.
    auto octave = [&](float x, float y, int cells, uint32_t seed) {
        const float fx = x * static_cast<float>(cells) / kNoiseSize, fy = y * static_cast<float>(cells) / kNoiseSize;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        // Eases the fraction so that the slope is zero at each lattice point; plain linear
        // blending would show creases along the lattice lines.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // Taking the lattice index modulo `cells` is what makes the texture tile. At x = 60 with 8
        // cells the position is 7.5, and the right neighbour, column 8, wraps to column 0, the one
        // the next repeat starts with.
        auto at = [&](int cx, int cy) {
            return hash(static_cast<uint32_t>(cx % cells), static_cast<uint32_t>(cy % cells), seed);
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    };
    std::vector<uint8_t> texels(static_cast<size_t>(kNoiseSize * kNoiseSize));
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            // The coarse octave has cells of 8 texels, the fine one cells of 2. The weights add up
            // to 1, so the sum stays in the range of a single octave.
            const float n = octave(static_cast<float>(x), static_cast<float>(y), 8, 1) * 0.65f +
                            octave(static_cast<float>(x), static_cast<float>(y), 32, 2) * 0.35f;
            texels[static_cast<size_t>(y * kNoiseSize + x)] = static_cast<uint8_t>(std::clamp(n, 0.f, 1.f) * 255.f);
        }
    return texels;
}

// `v` must stay the first member: Upload uses the offsets within MeshVertex as offsets within this
// struct. `copy` is a float because it feeds a float attribute, which the vertex shader rounds
// back to an integer.
struct CopyVertex {
    MeshVertex v;
    float copy;
};

// With a buffer bound, OpenGL reads these pointer parameters as byte offsets into that buffer.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

// Owns all the GL names and what is known about them. Each method that touches OpenGL needs the
// renderer's context current, and most leave bindings changed for their caller. A uniform location
// belongs to one program and can be set only while that program is in use; -1 is silently ignored
// by OpenGL.
struct GlRenderer::Impl {
    GLuint sceneProgram = 0, textProgram = 0, skyProgram = 0;
    GLint uViewProj = -1, uLightDir = -1, uViewport = -1, uTextMatrix = -1, uAtlas = -1;
    GLint uCameraPos = -1, uSkyLight = -1, uGroundLight = -1, uKeyLight = -1, uRimLight = -1, uFogColor = -1,
          uFog = -1;
    GLint uSkyInverse = -1, uSkyZenith = -1, uSkyFog = -1;
    // Has no attributes, as the sky's corners come from gl_VertexID, but a core profile refuses to
    // draw without a vertex array bound.
    GLuint skyVao = 0;
    GLuint noise = 0;
    GLint uNoise = -1, uCameraForward = -1;
    // Indexed by the value of MeshKind and filled once in Init.
    std::array<GpuMesh, kMeshKindCount> meshes;
    GLuint instanceTexture = 0;
    int instanceRows = 0;     // rows the instance texture holds
    int maxInstanceRows = 0;  // the driver's largest texture height
    bool overflowLogged = false;
    GLint uBase = -1, uCopies = -1, uInstances = -1;
    GLuint textVao = 0, textBuffer = 0;
    // Kept apart from the text buffer because DrawText refills that one at each call, while this
    // one is filled once and then drawn in pieces by several batches.
    GLuint worldUiVao = 0, worldUiBuffer = 0;
    GLuint atlas = 0;
    // Drawing goes to the multisampled target, which is resolved into the plain one that is shown
    // and read back; without multisampling the plain target is drawn into directly.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // All 0 when there is no multisampling; DrawTarget and the resolve at the end of Draw go by
    // msFbo alone.
    GLuint msFbo = 0, msColorRb = 0, msDepthRb = 0;
    // Chosen in Init, and set to 0 by EnsureTarget if the driver turns out unable to provide such
    // a target.
    int samples = 0;
    // The size both targets were last made for, and the size ReadPixels reports.
    int fbWidth = 0, fbHeight = 0;
    // Set as the last step of Init. Until then Draw does nothing and the destructor makes no GL
    // calls.
    bool ready = false;

    // Keyed by mesh id. Draw holds pointers to the values, so entries may be added while it does,
    // but erased only afterwards.
    std::unordered_map<uint64_t, CustomMesh> custom;

    // Vertices once per copy; indices sub-mesh by sub-mesh, each sub-mesh's copies back to back, so
    // one sub-mesh of n instances is one contiguous run.
    void Upload(GpuMesh& gm, const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices,
                const std::vector<SubMesh>& subs) {
        // A mesh of 24 vertices gets 128 copies and thus 3072 vertices, identical but for the copy
        // number that picks the instance in the shader.
        gm.copies = CopiesFor(vertices.size());
        std::vector<CopyVertex> verts;
        verts.reserve(vertices.size() * static_cast<size_t>(gm.copies));
        for (int c = 0; c < gm.copies; ++c)
            for (const MeshVertex& v : vertices) verts.push_back({v, static_cast<float>(c)});
        std::vector<uint32_t> laid;
        gm.subs.clear();
        for (const SubMesh& sm : subs) {
            // Recorded before the indices are appended, so the current length of `laid` is where
            // this sub-mesh's run starts.
            gm.subs.push_back({static_cast<GLsizei>(laid.size()), static_cast<GLsizei>(sm.indexCount)});
            for (int c = 0; c < gm.copies; ++c) {
                // Moves the indices on to the vertices of copy `c`: for 24 vertices, copy 2 starts
                // at vertex 48. Without it every copy would reuse the vertices of copy 0, and with
                // them its instance.
                uint32_t base = static_cast<uint32_t>(c) * static_cast<uint32_t>(vertices.size());
                for (int i = 0; i < sm.indexCount; ++i)
                    laid.push_back(base + indices[static_cast<size_t>(sm.indexStart + i)]);
            }
        }
        // A changed mesh keeps its names; glBufferData below replaces the old contents.
        if (!gm.vao) {
            glGenVertexArrays(1, &gm.vao);
            glGenBuffers(1, &gm.vbo);
            glGenBuffers(1, &gm.ibo);
        }
        // Must come before the index buffer is bound, because the vertex array records that
        // binding as well as the attribute pointers. DrawBatch then has to bind only the vertex
        // array.
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(CopyVertex)),
                     verts.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(CopyVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(CopyVertex, copy)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(laid.size() * sizeof(uint32_t)),
                     laid.data(), GL_STATIC_DRAW);
        // Unbound so that index buffer bindings made elsewhere cannot change this mesh's vertex
        // array.
        glBindVertexArray(0);
    }

    // For the built-in primitives: the whole index list becomes sub-mesh 0, which is also the
    // default of DrawBatch::subMesh.
    void Upload(GpuMesh& gm, const MeshData& md) {
        Upload(gm, md.vertices, md.indices, {SubMesh{0, static_cast<int>(md.indices.size())}});
    }

    // The GPU copy of a mesh asset, uploaded on first use and after each change; null (logged once
    // per version) when its data cannot be drawn.
    const GpuMesh* Custom(const std::shared_ptr<const Mesh>& mesh) {
        // Creates an empty entry for an id seen for the first time; its `source` counts as
        // expired, which leads into the upload below.
        CustomMesh& cm = custom[mesh->id()];
        if (cm.source.expired() || cm.version != mesh->version()) {
            cm.source = mesh;
            // Stored before the data is checked, so a mesh that cannot be drawn is neither
            // examined nor logged again until its version changes.
            cm.version = mesh->version();
            std::string problem = mesh->Problem();
            cm.drawable = problem.empty();
            if (!cm.drawable) {
                LogError("Mesh \"" + mesh->name + "\" cannot be drawn: " + problem + ".");
            } else {
                std::vector<SubMesh> subs;
                for (int i = 0; i < mesh->subMeshCount(); ++i) subs.push_back(mesh->GetSubMesh(i));
                Upload(cm.gpu, VerticesOf(*mesh), mesh->indices, subs);
            }
        }
        // The pointer leads into the map. An unordered_map keeps its elements in place when it
        // grows, so pointers from earlier calls stay valid while Draw collects more; only erasing
        // the entry ends them.
        return cm.drawable ? &cm.gpu : nullptr;
    }

    // Buffers of meshes nobody holds any more.
    void DropUnusedMeshes() {
        // The buffers are released before the erase, since destroying the entry would not free
        // them. erase hands back the next iterator, so the loop advances only in the other branch.
        for (auto it = custom.begin(); it != custom.end();) {
            if (it->second.source.expired()) {
                it->second.gpu.Release();
                it = custom.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Whole groups in one instanced call, the remainder as one partial group.
    void DrawBatch(const GpuMesh& m, const DrawBatch& b, RenderStats& stats) {
        // A sub-mesh the uploaded mesh does not have is skipped without a message and does not
        // count in the statistics.
        if (b.subMesh < 0 || b.subMesh >= static_cast<int>(m.subs.size())) return;
        const GpuRange& range = m.subs[static_cast<size_t>(b.subMesh)];
        if (range.count == 0) return;
        void* start = Offset(static_cast<size_t>(range.offset) * sizeof(uint32_t));
        glBindVertexArray(m.vao);
        // 300 instances of a mesh with 128 copies make 2 groups and a rest of 44: one call for 256
        // shapes and a second for the other 44.
        int groups = b.count / m.copies, rest = b.count % m.copies;
        if (groups > 0) {
            // gl_InstanceID starts at 0 in each call, so the batch's position in the instance
            // texture has to come in through this uniform. The scene program must be in use here.
            glUniform1i(uBase, b.first);
            glUniform1i(uCopies, m.copies);
            glDrawElementsInstanced(GL_TRIANGLES, range.count * m.copies, GL_UNSIGNED_INT, start, groups);
            ++stats.drawCalls;
        }
        if (rest > 0) {
            // In the example the second call starts at first + 256. It draws one group but only 44
            // copies' worth of indices, which works because a sub-mesh's copies lie back to back
            // from copy 0.
            glUniform1i(uBase, b.first + groups * m.copies);
            glUniform1i(uCopies, m.copies);
            glDrawElementsInstanced(GL_TRIANGLES, range.count * rest, GL_UNSIGNED_INT, start, 1);
            ++stats.drawCalls;
        }
        stats.instances += b.count;
        stats.triangles += range.count / 3 * b.count;
    }

    // The frame's instances into the instance texture (bound to the active unit), grown by doubling
    // and never shrunk; whole rows in one upload, the last part-row in a second. Returns how many
    // instances the texture holds: all of them unless the driver's texture size runs out.
    int UploadInstances(const std::vector<InstanceData>& instances) {
        glBindTexture(GL_TEXTURE_2D, instanceTexture);
        // The product is taken in size_t because the largest texture height times 146 need not fit
        // an int on every driver. With 16384 rows the limit is 2,392,064 instances.
        int count = static_cast<int>(std::min<size_t>(
            instances.size(), static_cast<size_t>(maxInstanceRows) * static_cast<size_t>(kInstancesPerRow)));
        if (count < static_cast<int>(instances.size()) && !overflowLogged) {
            overflowLogged = true;
            LogError("Too many shapes to draw: " + std::to_string(instances.size()) + ", of which " +
                     std::to_string(count) + " fit the instance texture; the rest are skipped");
        }
        // Rounds up: 146 instances fit one row, 147 need two.
        const int rows = (count + kInstancesPerRow - 1) / kInstancesPerRow;
        if (rows > instanceRows) {
            // Starts at 16 rows, enough for 2336 instances; a frame needing 40 rows goes from 16
            // to 32 to 64. Clamping to the driver's limit still leaves enough, because `count` was
            // already cut to what that limit holds.
            int grown = std::max(instanceRows, 16);
            while (grown < rows) grown *= 2;
            instanceRows = std::min(grown, maxInstanceRows);
            // Discards the old contents, which is fine as the whole frame is uploaded right after.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceRowTexels, instanceRows, 0, GL_RGBA, GL_FLOAT,
                         nullptr);
        }
        // 300 instances fill 2 rows and leave 8, so the second upload is 56 texels wide and goes
        // into row 2. Sending 3 whole rows would read past the end of the vector.
        const int fullRows = count / kInstancesPerRow, rest = count % kInstancesPerRow;
        if (fullRows > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kInstanceRowTexels, fullRows, GL_RGBA, GL_FLOAT,
                            instances.data());
        if (rest > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest * kTexelsPerInstance, 1, GL_RGBA, GL_FLOAT,
                            instances.data() + static_cast<size_t>(fullRows) * kInstancesPerRow);
        // Draw compares each batch against this number before drawing it.
        return count;
    }

    // Creates the names on first use and only gives them new storage afterwards, so one function
    // serves both creation and resizing. A sampleCount of 0 means ordinary single-sampled storage.
    // The target is left bound, so the caller has to bind the framebuffer it wants. Returns
    // whether the driver accepts the combination.
    static bool MakeTarget(GLuint& target, GLuint& color, GLuint& depth, int sampleCount, int w, int h) {
        if (!target) {
            glGenFramebuffers(1, &target);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Zeroes the names as well, which sends DrawTarget back to the plain target and lets
    // MakeTarget start afresh.
    static void DropTarget(GLuint& target, GLuint& color, GLuint& depth) {
        glDeleteFramebuffers(1, &target);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        target = color = depth = 0;
    }

    void EnsureTarget(int w, int h) {
        // Storage is remade only when the size changes; `fbo` is 0 on the first call, which
        // therefore always goes on.
        if (fbo && w == fbWidth && h == fbHeight) return;
        if (!MakeTarget(fbo, colorRb, depthRb, 0, w, h))
            LogError("Offscreen framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
                     " is incomplete");
        // When this fails the sample count becomes 0, so the warning appears once and later
        // resizes do not try again.
        if (samples > 1 && !MakeTarget(msFbo, msColorRb, msDepthRb, samples, w, h)) {
            LogWarning("No multisampled framebuffer of " + std::to_string(samples) +
                       " samples: edges are drawn without smoothing");
            DropTarget(msFbo, msColorRb, msDepthRb);
            samples = 0;
        }
        fbWidth = w;
        fbHeight = h;
    }

    GLuint DrawTarget() const { return msFbo ? msFbo : fbo; }

    // Replaces the whole buffer and leaves the vertex array bound, which the draw call in DrawText
    // depends on.
    static void UploadText(GLuint vao, GLuint buffer, const std::vector<TextVertex>& verts) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(TextVertex)),
                     verts.data(), GL_STREAM_DRAW);
    }

    // A vertex array of text vertices reading from `buffer`.
    static void MakeTextArray(GLuint& vao, GLuint& buffer) {
        // Records the layout of TextVertex for the three inputs of the text vertex shader. The
        // buffer's name is captured by the attribute pointers, so UploadText can refill it later
        // without setting them again.
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                              Offset(offsetof(TextVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), Offset(offsetof(TextVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                              Offset(offsetof(TextVertex, color)));
        glBindVertexArray(0);
    }

    // Draws a plain triangle list, three vertices each. Blending, depth state, the atlas on unit 0
    // and uAtlas are the caller's to set; this sets the program, the matrix and the vertices.
    void DrawText(const std::vector<TextVertex>& verts, const Mat4& matrix, RenderStats& stats) {
        if (verts.empty()) return;
        glUseProgram(textProgram);
        glUniformMatrix4fv(uTextMatrix, 1, GL_FALSE, &matrix[0][0]);
        UploadText(textVao, textBuffer, verts);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(verts.size() / 3);
    }
};

// Makes no GL calls, so the object can exist before there is a context; Init needs one.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// After a successful Init the same context must still be current here, because the deletes go to
// whichever context is.
GlRenderer::~GlRenderer() {
    Impl& g = *impl_;
    if (!g.ready) return;
    for (GpuMesh& m : g.meshes) m.Release();
    for (auto& [id, cm] : g.custom) cm.gpu.Release();
    glDeleteTextures(1, &g.instanceTexture);
    glDeleteVertexArrays(1, &g.textVao);
    glDeleteBuffers(1, &g.textBuffer);
    glDeleteVertexArrays(1, &g.worldUiVao);
    glDeleteBuffers(1, &g.worldUiBuffer);
    glDeleteTextures(1, &g.atlas);
    Impl::DropTarget(g.fbo, g.colorRb, g.depthRb);
    Impl::DropTarget(g.msFbo, g.msColorRb, g.msDepthRb);
    glDeleteVertexArrays(1, &g.skyVao);
    glDeleteTextures(1, &g.noise);
    glDeleteProgram(g.skyProgram);
    glDeleteProgram(g.sceneProgram);
    glDeleteProgram(g.textProgram);
}

// Sets up everything that does not depend on the window size; the targets wait for the first Draw.
// Returns false only when one of the three programs cannot be built. A font that is not loaded is
// no failure.
bool GlRenderer::Init(const FontAtlas& font) {
    Impl& g = *impl_;
    g.sceneProgram = Link(kSceneVertex, kSceneFragment, "scene");
    g.textProgram = Link(kTextVertex, kTextFragment, "text");
    g.skyProgram = Link(kSkyVertex, kSkyFragment, "sky");
    if (!g.sceneProgram || !g.textProgram || !g.skyProgram) return false;
    g.uViewProj = glGetUniformLocation(g.sceneProgram, "uViewProj");
    g.uLightDir = glGetUniformLocation(g.sceneProgram, "uLightDir");
    g.uViewport = glGetUniformLocation(g.sceneProgram, "uViewport");
    g.uCameraPos = glGetUniformLocation(g.sceneProgram, "uCameraPos");
    g.uSkyLight = glGetUniformLocation(g.sceneProgram, "uSkyLight");
    g.uGroundLight = glGetUniformLocation(g.sceneProgram, "uGroundLight");
    g.uKeyLight = glGetUniformLocation(g.sceneProgram, "uKeyLight");
    g.uRimLight = glGetUniformLocation(g.sceneProgram, "uRimLight");
    g.uFogColor = glGetUniformLocation(g.sceneProgram, "uFogColor");
    g.uFog = glGetUniformLocation(g.sceneProgram, "uFog");
    g.uSkyInverse = glGetUniformLocation(g.skyProgram, "uInverseViewProj");
    g.uSkyZenith = glGetUniformLocation(g.skyProgram, "uZenith");
    g.uSkyFog = glGetUniformLocation(g.skyProgram, "uFogColor");
    glGenVertexArrays(1, &g.skyVao);
    g.uNoise = glGetUniformLocation(g.sceneProgram, "uNoise");
    g.uCameraForward = glGetUniformLocation(g.sceneProgram, "uCameraForward");
    glGenTextures(1, &g.noise);
    glBindTexture(GL_TEXTURE_2D, g.noise);
    // Tells OpenGL the rows are tightly packed. The default of 4 pads each row to a multiple of
    // four bytes, so a one-byte image 65 texels wide would be read as 68 per row and come out
    // slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<uint8_t> noise = MakeNoise();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    // The default filter wants mipmaps, which this texture does not have, and it would then read
    // as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The grime's coordinates come from world positions and run far outside 0 to 1, so the texture
    // has to repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver that offers at most 2 samples gets 2. Both 0 and 1 leave the multisampled target
    // out, since EnsureTarget asks for more than one.
    g.samples = IsSoftwareRenderer(RendererName()) ? 0 : std::min<int>(kMultisamples, maxSamples);
    g.uTextMatrix = glGetUniformLocation(g.textProgram, "uMatrix");
    g.uAtlas = glGetUniformLocation(g.textProgram, "uAtlas");

    g.uBase = glGetUniformLocation(g.sceneProgram, "uBase");
    g.uCopies = glGetUniformLocation(g.sceneProgram, "uCopies");
    g.uInstances = glGetUniformLocation(g.sceneProgram, "uInstances");
    glGenTextures(1, &g.instanceTexture);
    glBindTexture(GL_TEXTURE_2D, g.instanceTexture);
    // Float textures are not filterable in ES; texelFetch ignores filters, but a texture whose
    // filter wants mipmaps it lacks is incomplete and reads as zero.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    g.maxInstanceRows = std::max<int>(maxSize, 1);
    // The order must match MeshKind, as the array index is the enum's value; a new kind needs its
    // shape at the same place here and a higher kMeshKindCount.
    const MeshData shapes[kMeshKindCount] = {MakeCube(),  MakeSphere(), MakeCylinder(),  MakeCapsule(),
                                             MakePlane(), MakeQuad(),   MakeSphere(8, 6)};
    for (int k = 0; k < kMeshKindCount; ++k) g.Upload(g.meshes[k], shapes[k]);

    Impl::MakeTextArray(g.textVao, g.textBuffer);
    Impl::MakeTextArray(g.worldUiVao, g.worldUiBuffer);

    glGenTextures(1, &g.atlas);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The atlas keeps glyph coverage in its red channel, where the text fragment shader looks for
    // it.
    if (font.loaded()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.pixels().data());
    } else {
        // Without a font, shapes still draw: a one-texel white atlas.
        const uint8_t white = 255;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    }
    // Has to follow the upload of the base level. The minifying filter below needs the smaller
    // levels, which keep distant world labels from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps filtering at the border of the atlas from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.ready = true;
    return true;
}

// Clears, draws the batches in the order given with the sky slipped in before the first blended
// one, then world labels, then the screen UI, and finally copies the result to the window. The
// batch order is taken as it is: blended shapes come out right only if the builder sorted them.
void GlRenderer::Draw(const FrameData& frame, int width, int height) {
    Impl& g = *impl_;
    // Reset before the early return, so a frame that is not drawn reports zeros and not the
    // numbers of the last one.
    stats_ = {};
    if (!g.ready || width <= 0 || height <= 0) return;
    g.EnsureTarget(width, height);
    // After EnsureTarget, which may have left either target bound.
    glBindFramebuffer(GL_FRAMEBUFFER, g.DrawTarget());
    glViewport(0, 0, width, height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    // glClear obeys the depth mask: with writes off, the old depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Mat4 viewProj = frame.projection * frame.view;
    const SkyColours sky = SkyFor(frame.clearColor);
    // The sky goes in after the opaque shapes, at the far plane, so only the pixels they left
    // uncovered pay for it.
    bool skyDrawn = !(frame.hasCamera && frame.sky);
    // Runs at most once a frame, from the batch loop or after it. It must come before anything
    // blended, because blended shapes write no depth and a later sky would paint over them.
    auto drawSky = [&] {
        if (skyDrawn) return;
        skyDrawn = true;
        glEnable(GL_DEPTH_TEST);
        // The sky lies exactly at depth 1, the value the buffer is cleared to, so the test has to
        // accept equal depths; GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(g.skyProgram);
        const Mat4 inverse = glm::inverse(viewProj);
        glUniformMatrix4fv(g.uSkyInverse, 1, GL_FALSE, &inverse[0][0]);
        glUniform3f(g.uSkyZenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
        glUniform3f(g.uSkyFog, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        glBindVertexArray(g.skyVao);
        // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole screen, so no
        // diagonal seam runs through it.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // Puts back the depth writes and the scene program for the batch loop, which sets its own
        // culling and blending before it draws.
        glDepthMask(GL_TRUE);
        glUseProgram(g.sceneProgram);
    };

    if (frame.hasCamera && !frame.batches.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(g.sceneProgram);
        glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        // Points from the scene towards the light, as the shader takes its dot product with the
        // normal; the light falls mainly from above.
        const Vec3 light = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));
        glUniform3f(g.uLightDir, light.x, light.y, light.z);
        glUniform2f(g.uViewport, static_cast<float>(width), static_cast<float>(height));
        glUniform3f(g.uCameraPos, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
        glUniform3f(g.uCameraForward, frame.cameraForward.x, frame.cameraForward.y, frame.cameraForward.z);
        glUniform3f(g.uSkyLight, sky.skyLight.r, sky.skyLight.g, sky.skyLight.b);
        glUniform3f(g.uGroundLight, sky.groundLight.r, sky.groundLight.g, sky.groundLight.b);
        glUniform3f(g.uKeyLight, kKeyLight.r, kKeyLight.g, kKeyLight.b);
        glUniform3f(g.uRimLight, sky.rim.r, sky.rim.g, sky.rim.b);
        glUniform3f(g.uFogColor, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        // smoothstep is undefined unless its first edge is below its second, so an end at or
        // before the start is moved past it: start 10 and end 10 become 10 and 10.001.
        glUniform2f(g.uFog, frame.fogStart, std::max(frame.fogEnd, frame.fogStart + 1e-3f));
        // Unit 2 holds the noise, unit 1 the instances and unit 0 the atlas. UploadInstances binds
        // to the active unit, so unit 1 has to be selected before it is called.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, g.noise);
        glUniform1i(g.uNoise, 2);
        glActiveTexture(GL_TEXTURE1);
        const int drawable = g.UploadInstances(frame.instances);
        glUniform1i(g.uInstances, 1);
        // Unit 0 stays active and keeps the atlas from here on, which the world-canvas batches in
        // the loop rely on.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        // All canvases go up once; their batches then draw pieces of this buffer by `first` and
        // `count`.
        if (!frame.worldUi.empty()) g.UploadText(g.worldUiVao, g.worldUiBuffer, frame.worldUi);
        // Runs parallel to frame.meshes, with null for a mesh that cannot be drawn. Filling it
        // before the loop keeps uploads, which change the bound vertex array, out of the drawing.
        std::vector<const GpuMesh*> customGpu(frame.meshes.size());
        for (size_t i = 0; i < frame.meshes.size(); ++i) customGpu[i] = g.Custom(frame.meshes[i]);
        glUseProgram(g.sceneProgram);
        for (const DrawBatch& b : frame.batches) {
            if (b.blend || b.worldUi) drawSky();
            if (b.worldUi) {
                // World-space canvases: depth tested, not written, blended, in the UI shader.
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                // Colour is blended by the source's alpha, while the alpha channel has its own
                // factors to keep the target opaque. Drawing alpha 0.5 over 1 gives 0.5 + 1 * 0.5
                // = 1; the colour factors would give 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glUseProgram(g.textProgram);
                glUniformMatrix4fv(g.uTextMatrix, 1, GL_FALSE, &viewProj[0][0]);
                glUniform1i(g.uAtlas, 0);
                glBindVertexArray(g.worldUiVao);
                glDrawArrays(GL_TRIANGLES, b.first, b.count);
                ++stats_.drawCalls;
                stats_.triangles += b.count / 3;
                // DrawBatch sets uniforms of the scene program, so that one must be in use again
                // before the next batch.
                glUseProgram(g.sceneProgram);
                continue;
            }
            // CullMode names the side that is dropped: Front removes the front faces and leaves
            // the inside of a shape visible.
            if (b.cull == CullMode::None) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(b.cull == CullMode::Front ? GL_FRONT : GL_BACK);
            }
            if (b.blend) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended shapes are still tested against the solid ones but leave no depth, so
                // one does not cut out another that is drawn after it.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            const GpuMesh* mesh = g.meshes.data() + static_cast<int>(b.mesh);
            // A custom mesh takes precedence over `mesh`, which keeps its default in such a batch.
            // An index outside the frame's list gives null and the batch is skipped.
            if (b.customMesh >= 0)
                mesh = b.customMesh < static_cast<int>(customGpu.size())
                           ? customGpu[static_cast<size_t>(b.customMesh)]
                           : nullptr;
            // A batch is drawn only if all its instances reached the texture; one that crosses the
            // limit is left out whole.
            if (mesh && b.first + b.count <= drawable) g.DrawBatch(*mesh, b, stats_);
        }
        glDepthMask(GL_TRUE);
    }
    // For frames without blended or world-canvas batches, and for those without batches at all;
    // otherwise the sky is already there and this returns at once.
    drawSky();
    // Only after the batches, since customGpu points into the map this erases from.
    g.DropUnusedMeshes();

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glUseProgram(g.textProgram);
    glUniform1i(g.uAtlas, 0);
    if (frame.hasCamera) {
        // Labels write no depth, so overlapping ones blend in list order.
        glDepthMask(GL_FALSE);
        g.DrawText(frame.worldText, frame.projection * frame.view, stats_);
    }
    // The screen UI covers the scene whatever its depth, and later triangles cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    // Maps pixels to clip space with the origin at the bottom left: in a window 800 wide, x = 400
    // lands at 0 and x = 800 at 1.
    Mat4 ortho = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    g.DrawText(frame.ui, ortho, stats_);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    // Averages the samples into the plain target. Resolving needs source and destination
    // rectangles of equal size, which holds because EnsureTarget makes both targets together.
    if (g.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    // Framebuffer 0 is the window's own. The plain target keeps its copy of the frame, which
    // ReadPixels can fetch later.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last drawn frame as tightly packed RGB, with the bottom row first, as OpenGL orders
// them. Before the first Draw there is no target, and it returns false with the arguments
// untouched.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
    const Impl& g = *impl_;
    if (!g.fbo || g.fbWidth <= 0) return false;
    width = g.fbWidth;
    height = g.fbHeight;
    // RGBA is the one format every OpenGL ES reads back; the alpha byte is dropped here.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> rgba(pixels * 4);
    // Reads the plain target, because glReadPixels cannot read from a multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgb.resize(pixels * 3);
    // Pixel 2, for instance, moves from bytes 8 to 10 of the RGBA data to bytes 6 to 8 of the
    // result.
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    return glGetError() == GL_NO_ERROR;
}

}  // namespace suds::app
