#pragma once
// The game's own UI pictures, registered with the picture library by these names: "button_blue",
// "button_green", "star_on", "star_off", "lock", "wheel", "lever", "telegraph", "arrow",
// "sound_on", "sound_off", "coin" (and other spellings: "star", "starLit", "buttonBlue",
// "soundOn"...). The arrow and the sound icons are white so an element's color tints them; the
// others carry their own colors.
#include "engine/render/Image.h"

class GamePictures {
public:
    // Defines the pictures scenes name ("button_blue", "star_on", ...); part of the game's start-up list.
    static void definePictures();
    static skipper::Image star(bool lit);
    static skipper::Image lock();
    static skipper::Image wheel();
    static skipper::Image lever();
    // The engine-order telegraph's face, portrait: the lever turns about a point at 23% of the
    // width and half the height, over a dial whose upper half is ahead (green) and lower half
    // astern (red).
    static skipper::Image telegraph();
    static skipper::Image arrow();
    static skipper::Image sound(bool on);
    static skipper::Image coin();
};
