#pragma once
// The level scene played through the player's inputs, with an audio device that notes every play,
// for scenarios that listen for the thud of a crash.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/cargo/HarbourFixture.h"

namespace play_test {

class Play : public cargo_test::Harbour {
protected:
    void SetUp() override {
        Harbour::SetUp();
        device = new skipper::NullAudioDevice();
        previousDevice = skipper::AudioDevice::setCurrent(std::unique_ptr<skipper::AudioDevice>(device));
    }
    void TearDown() override { skipper::AudioDevice::setCurrent(std::move(previousDevice)); }

    int playsOf(const std::string& clip) const {
        int n = 0;
        for (const auto& p : device->plays()) n += p.clip == clip;
        return n;
    }

    // The ferry at a point of berth n's own axes (x along the quay, z out to sea), its bow toward
    // `heading` degrees of those axes, at rest.
    void placeAt(int n, glm::vec3 local, float heading) {
        skipper::Transform& b = berth(n);
        wc->transform().setPosition(b.position() + b.rotation() * local);
        wc->transform().setEulerAngles({0, b.eulerAngles().y + heading, 0});
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        world.step();
    }

    // Holds a key until the ferry's crash count rises or time runs out; true if it rose.
    bool holdUntilCrash(skipper::Key k, float seconds = 30) {
        const int was = wc->crush;
        world.input().keyDown(k);
        for (int frame = 0; frame < int(seconds * 60) && wc->crush == was; ++frame) world.step();
        world.input().keyUp(k);
        world.step();
        return wc->crush > was;
    }

    skipper::NullAudioDevice* device = nullptr;
    std::unique_ptr<skipper::AudioDevice> previousDevice;
};

}  // namespace play_test
