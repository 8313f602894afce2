#pragma once
// The audio service: steps the current AudioDevice once a frame and owns its master mute, which
// follows the enabled AudioListeners (set at once when the last one goes or the first one comes,
// and again each frame, so a device installed since is brought in line) and is on while the game
// is suspended. A process-wide singleton
// that joins the frame on first use of an AudioSource or AudioListener, so neither tests nor the
// runtime wire it.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace skipper {

class AudioListener;

class AudioSystem final : public Subsystem {
public:
    std::string_view place() const override { return "audio"; }
    static AudioSystem& instance();

    // Makes SDL_mixer the current device. If it cannot
    // open, logs a warning with the reason, keeps the device there was, and returns false.
    // True at once if a mixer device is current already.
    static bool openDevice();
    // The same on another thread, so a slow or missing sound device does not hold up the first
    // frame (the window platform calls it once that frame is shown): the device is put in place at
    // the first frame after it opened (sound until then goes to the device there was), a failure
    // is logged then.
    static void openDeviceBeside();
    // Waits for a device still opening and drops it, and puts the silent device in place of SDL_mixer.
    static void closeDevice();

    // Enabled listeners on active objects; the device is muted while there are none.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void present() override;

private:
    friend class Engine;  // Engine::joined makes the one instance
    friend class AudioListener;
    AudioSystem();
    void listenerOn(const AudioListener* listener);
    void listenerOff(const AudioListener* listener);
    // Muted exactly while no listener is on or the game is suspended.
    void applyMute();

    void takeOpenedDevice();

    std::vector<const AudioListener*> listeners_;
    struct Opened {
        std::unique_ptr<class AudioDevice> device;
        std::string error;
    };
    std::future<Opened> opening_;
};

}  // namespace skipper
