#pragma once
// The rendering server: meshes, textures and render targets behind opaque ids, and frames made of
// views (one per camera). A backend (GL, null) supplies the resources and the drawing; this class
// keeps the ids, checks every call and sorts each view's items, so both backends behave alike.
//
// A frame:  beginFrame(drawable size)
//             beginView(params)  draw(...)*  drawSky(...)?  drawSea(...)?  endView()   (per camera)
//           endFrame()           readPixels() here, before the window swaps, for a screenshot
//
// Ids are never reused, so a released id stays invalid. Misuse throws: std::invalid_argument for a
// bad value or an unknown id, std::logic_error for a call out of order; both say which call.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

namespace skipper {

enum class ClearFlags { Nothing, DepthOnly, ColorAndDepth };

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.75f, 0.55f));  // the way the light travels
    glm::vec3 color{0.92f, 0.89f, 0.82f};
    glm::vec3 ambient{0.46f, 0.50f, 0.56f};  // bluish, as from the sky, so shaded sides keep their color
};

struct Fog {
    glm::vec3 color{0.75f, 0.82f, 0.88f};
    float start = 0.0f;
    float end = 0.0f;  // 0 (or not past start): no fog
};

// Low draws the plain picture; high adds the sun's shadows, the foam of wakes and shores, finer
// ripples near the camera, spray and a color grade.
enum class RenderQuality { Low, High };

// The sun's shadow map of a view: what the light sees, fitted around the camera's near view.
struct ShadowParams {
    bool enabled = false;           // drawn only with RenderQuality::High
    glm::mat4 lightViewProj{1.0f};  // world to the shadow map's clip space
    int mapSize = 2048;             // texels a side
    float texelWorld = 0.1f;        // metres a texel covers (offsets the lookup off the surface)
};

// A light grade over a finished view (high quality, window only), on top of the vignette and
// the sun's cast: the picture times `tint`, its black lowered by `contrast`
// (out = (in - contrast) * tint), so dark parts deepen while white stays nearly white.
struct GradeParams {
    glm::vec3 tint{1.0f};   // 0..1 a channel; 1: none
    float contrast = 0.0f;  // 0 none, 0.05 a touch; at most 0.5
};

struct ViewParams {
    glm::mat4 view{1.0f};                        // world to view (left-handed, looking along +z: glm::lookAtLH)
    glm::mat4 projection{1.0f};                  // glm::perspectiveLH
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions; origin bottom-left
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    ClearFlags clear = ClearFlags::ColorAndDepth;
    uint32_t target = 0;  // render target id, 0 for the window
    DirectionalLight light;
    Fog fog;
    RenderQuality quality = RenderQuality::Low;
    ShadowParams shadow;
    GradeParams grade;  // on high only
};

// A vertical gradient behind everything, with a glow toward the sun (the light's source).
struct SkyParams {
    glm::vec3 top{0.23f, 0.45f, 0.78f};
    glm::vec3 horizon{0.75f, 0.84f, 0.92f};
    float sunGlow = 1.0f;  // 0: none
};

// An endless-looking sea following the camera, with waves moved in the vertex shader.
struct SeaParams {
    float time = 0.0f;   // seconds; the waves' phase
    float level = 0.0f;  // world y of calm water
    glm::vec3 deepColor{0.03f, 0.17f, 0.30f};
    glm::vec3 shallowColor{0.10f, 0.42f, 0.50f};  // seen looking down into the water, and on crests
    float waveHeight = 0.35f;                     // amplitude of the largest wave
    float waveLength = 18.0f;                     // of the largest wave
    float extent = 1200.0f;                       // width of the square of water drawn around the camera
    // Foam behind and at the bow of moving hulls (high quality only).
    struct Wake {
        glm::vec2 position{0.0f};  // world x, z of the hull's middle
        glm::vec2 forward{0.0f, 1.0f};
        float strength = 0.0f;  // 0 no foam .. 1 full
        float length = 40.0f;   // of the hull
        float beam = 12.0f;
        float rest = 0.0f;  // the band along the waterline that stays when the hull lies still, 0..1
    };
    static constexpr int kMaxWakes = 4;
    std::array<Wake, kMaxWakes> wakes{};
    int wakeCount = 0;
    // Foam lapping at what stands in the water (quay walls), along the outline of a rectangle.
    struct Shore {
        glm::vec2 position{0.0f};  // world x, z of the rectangle's middle
        glm::vec2 forward{0.0f, 1.0f};
        glm::vec2 size{10.0f};  // across and along `forward`
        float width = 2.0f;     // of the band, outward from the outline
        float strength = 0.6f;  // 0..1
    };
    static constexpr int kMaxShores = 4;
    std::array<Shore, kMaxShores> shores{};
    int shoreCount = 0;
};

enum class ColorFormat { Unknown, Rgb565 };

struct RenderTargetInfo {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
    ColorFormat colorFormat = ColorFormat::Unknown;
    int redBits = 0, greenBits = 0, blueBits = 0;
    int depthBits = 0;
    int samples = 0;  // of the multisampled buffers drawn into (the texture is resolved)
};

struct RenderStats {
    uint64_t frame = 0;      // frames finished
    uint32_t views = 0;      // in the last finished frame
    uint32_t drawCalls = 0;  // mesh draws in the last finished frame
    uint64_t triangles = 0;  // of those draws
    uint32_t skyDraws = 0;
    uint32_t seaDraws = 0;
    size_t meshes = 0;  // alive now
    size_t textures = 0;
    size_t renderTargets = 0;
};

class RenderDevice {
public:
    RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    virtual ~RenderDevice();

    virtual const char* backendName() const = 0;

    // Meshes. uploadMesh validates the data (see MeshData::validate).
    uint32_t uploadMesh(const MeshData& mesh);
    void releaseMesh(uint32_t mesh);
    bool hasMesh(uint32_t mesh) const;

    // Textures (RGBA or RGB). The id is what the UI draws with: for GL it is the texture name.
    uint32_t uploadTexture(const Image& image);
    void releaseTexture(uint32_t texture);

    // Render targets: width x height, RGB565 color and 16-bit depth drawn with 2x multisampling,
    // resolved at the end of each view into a texture.
    uint32_t createRenderTarget(int width, int height);
    void releaseRenderTarget(uint32_t target);
    // Asks the backend what it really made.
    RenderTargetInfo renderTargetInfo(uint32_t target) const;
    // The resolved texture, for a raw image on the canvas. Stable for the target's life.
    uint32_t targetTexture(uint32_t target) const;

    // The window's 3D views drawn at this fraction of its pixels (a side), then scaled up to it
    // before the UI goes on top; 1 draws them straight into the window. From the next beginFrame.
    // Throws std::invalid_argument outside kMinWindowScale..1.
    static constexpr float kMinWindowScale = 0.25f;
    void setWindowScale(float scale);
    float windowScale() const { return windowScale_; }
    // The pixels the window's views are drawn at in this frame (the drawable's size at scale 1).
    glm::ivec2 windowViewSize() const { return windowView_; }
    // Whether the window's views at scale 1 still go through an off-screen buffer and a copy (a
    // window made without a depth buffer of its own): there, full scale holds the most memory.
    virtual bool fullScaleIsCopied() const { return false; }

    void beginFrame(int drawableWidth, int drawableHeight);
    void beginView(const ViewParams& params);
    void draw(const DrawItem& item);
    void drawSky(const SkyParams& sky);
    void drawSea(const SeaParams& sea);
    void endView();
    void endFrame();

    // The pixels of the window (target 0, at its full size, as shown) or of a target's resolved
    // texture, top row first, RGBA with opaque alpha. For the window: after endFrame, before the swap.
    Image readPixels(uint32_t target = 0);

    // Counts of the last finished frame, live resource counts now.
    RenderStats stats() const;
    bool inFrame() const { return inFrame_; }
    bool inView() const { return inView_; }
    glm::ivec2 drawableSize() const { return drawable_; }

    // What a backend draws for one view; items are already sorted (see DrawQueue).
    struct ViewBatch {
        const ViewParams& params;
        glm::ivec2 targetSize;     // pixels of the window's views (see windowViewSize) or the target
        glm::ivec4 pixelViewport;  // x, y, width, height in pixels, origin bottom-left
        const std::vector<DrawItem>& items;
        size_t firstTransparent;
        const SkyParams* sky;  // null: none this view
        const SeaParams* sea;
    };

protected:
    virtual void createMesh(uint32_t id, const MeshData& mesh) = 0;
    virtual void destroyMesh(uint32_t id) = 0;
    // Returns the texture's id (its native handle); never 0.
    virtual uint32_t createTexture(const Image& image) = 0;
    virtual void destroyTexture(uint32_t id) = 0;
    virtual void createTarget(uint32_t id, int width, int height) = 0;
    virtual void destroyTarget(uint32_t id) = 0;
    virtual RenderTargetInfo queryTarget(uint32_t id) const = 0;
    virtual uint32_t nativeTargetTexture(uint32_t id) const = 0;
    virtual void frameStarted() {}
    virtual void renderView(const ViewBatch& batch) = 0;
    virtual void frameFinished() {}
    // RGBA rows as the backend stores them (bottom row first for GL); the base flips them.
    virtual std::vector<uint8_t> readTarget(uint32_t target, int width, int height) = 0;
    // Backends may refuse sizes they cannot make; the default accepts any positive size.
    virtual int maxTargetSize() const { return 1 << 14; }

    struct MeshRecord {
        std::vector<SubMesh> subMeshes;  // always explicit here
        uint32_t triangles = 0;
    };
    const MeshRecord& meshRecord(uint32_t id, const char* call) const;

    // Called by a backend's destructor, while it can still free its resources.
    void releaseAll();

private:
    glm::ivec2 targetSize(uint32_t target, const char* call) const;

    std::unordered_map<uint32_t, MeshRecord> meshes_;
    std::unordered_set<uint32_t> textures_;
    std::unordered_map<uint32_t, glm::ivec2> targets_;
    uint32_t nextMesh_ = 1;
    uint32_t nextTarget_ = 1;

    bool inFrame_ = false;
    bool inView_ = false;
    glm::ivec2 drawable_{0, 0};
    glm::ivec2 windowView_{0, 0};
    float windowScale_ = 1.0f;
    ViewParams view_;
    DrawQueue queue_;
    std::optional<SkyParams> sky_;
    std::optional<SeaParams> sea_;

    RenderStats current_;
    RenderStats last_;
};

}  // namespace skipper
