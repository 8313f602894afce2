// The platform of the game in a web page: the window platform on the page's canvas (SDL's
// Emscripten backend makes the canvas its window, WebGL 2 its GL context and Web Audio its sound
// device, and follows the page's size and pixel ratio), plus what only a browser needs: sound
// that may start only after the player's first touch, click or key, and pages opened in a new tab.
// The frame loop itself is the browser's animation frame (see Runtime).
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <set>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/app/Platform.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiLayout.h"

namespace {

// Browsers keep a page's audio suspended until the player acts on the page; SDL resumes it on a
// key, mouse press or touch start, but a touch start does not count as acting in every browser.
EM_JS(void, skipper_resume_audio_on_gesture, (), {
    var resume = function() {
        var audio = Module['SDL2'] && Module['SDL2'].audioContext;
        if (audio && audio.state == 'suspended') audio.resume();
    };
    [ 'pointerup', 'touchend', 'click', 'keydown' ].forEach(
        function(name) { document.addEventListener(name, resume, {capture : true, passive : true}); });
});

// The page shows the canvas (and takes its loading cover away) once there is a picture on it, and
// notes when each scene's first frame was on the canvas (the time to the menu is measured so).
EM_JS(void, skipper_scene_shown, (const char* scene), {
    if (Module['skipperSceneShown']) Module['skipperSceneShown'](UTF8ToString(scene));
});

EM_JS(void, skipper_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// A packaged file (file:///pages/privacy-policy.html) is served beside the page under the same
// path; other web addresses open as they are. Anything else is not for a browser to open.
std::string pageAddress(const std::string& url) {
    const std::string file = "file:///";
    if (url.rfind(file, 0) == 0) return url.substr(file.size());
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
    return {};
}

}  // namespace

namespace skipper {

namespace {
class BrowserPlatform final : public Platform {
public:
    explicit BrowserPlatform(const RuntimeOptions& options) : window_(options) {
        skipper_resume_audio_on_gesture();
        Application::setUrlOpener([](const std::string& url) {
            const std::string address = pageAddress(url);
            if (address.empty()) {
                Log::warning("cannot open " + url + " in the browser");
                return false;
            }
            skipper_open_tab(address.c_str());
            Log::info("opened " + address + " in a new tab");
            return true;
        });
    }
    ~BrowserPlatform() override { Application::setUrlOpener(nullptr); }

    ScriptedInput& scriptInput() override { return window_.scriptInput(); }
    bool pumpEvents() override {
        // A frame's events come after the last frame was presented: the scene that frame began in
        // is on the canvas now (scenes change only between frames).
        if (!drawn_.empty() && shown_.insert(drawn_).second) skipper_scene_shown(drawn_.c_str());
        drawn_ = SceneManager::activeSceneName();
        return window_.pumpEvents();
    }
    float frameDelta() override { return window_.frameDelta(); }
    float nominalDelta() const override { return window_.nominalDelta(); }
    void screenshot(const std::string& path) override { window_.screenshot(path); }

private:
    WindowPlatform window_;
    std::string drawn_;
    std::set<std::string> shown_;
};
}  // namespace

std::unique_ptr<Platform> Platform::browser(const RuntimeOptions& options) {
    return std::make_unique<BrowserPlatform>(options);
}

}  // namespace skipper

// What the page may ask the running game (the browser test does, as a player's eyes would).
extern "C" {

// The progress store's value of a key; 0 when it has none.
EMSCRIPTEN_KEEPALIVE int skipper_preference(const char* key) { return skipper::PreferenceStore::getInt(key); }

// Where the first active object of this name lies on the canvas: "X Y WIDTH HEIGHT", the centre
// of its rectangle in drawable pixels from the top-left and the drawable's size; empty when no
// such object is active.
EMSCRIPTEN_KEEPALIVE const char* skipper_element(const char* name) {
    static std::string answer;
    answer.clear();
    skipper::Handle<skipper::SceneObject> object = skipper::Scene::find(name);
    if (!object) return answer.c_str();
    const skipper::UiLayout layout = skipper::UiLayout::of(*object);
    const skipper::Rect& r = layout.rect;
    const glm::vec2 centre = glm::vec2(layout.toScreen * glm::vec3(r.x + r.width / 2, r.y + r.height / 2, 1));
    const int height = skipper::Screen::height();
    answer = std::to_string(centre.x) + " " + std::to_string(float(height) - centre.y) + " " +
             std::to_string(skipper::Screen::width()) + " " + std::to_string(height);
    return answer.c_str();
}
}

#endif  // __EMSCRIPTEN__
