#pragma once
// A game laid out for landscape, on a screen that stands taller than wide: the screen is covered
// by a line asking to turn the phone, and the game is held (Subsystem::suspendsGame: no game time,
// no behaviour, no pointer reaches the UI) until it lies wide again, as an app behind another one.
// Off until the game gives its line.
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace skipper {

class PortraitCover final : public Subsystem {
public:
    static PortraitCover& instance();

    // The words shown; empty (the start) never covers.
    void setMessage(std::string text) { message_ = std::move(text); }
    const std::string& message() const { return message_; }
    // The screen is taller than wide and a message is set.
    bool covering() const;

    std::string_view place() const override { return "gui"; }
    bool suspendsGame() const override { return covering(); }
    void guiEnd() override;

private:
    friend class Engine;
    PortraitCover() = default;
    std::string message_;
};

}  // namespace skipper
