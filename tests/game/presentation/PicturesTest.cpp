// The game's pictures as the picture library hands them out.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/PictureLibrary.h"

namespace {

using skipper::Image;
using skipper::PictureLibrary;

// Looping over names() means a newly added picture is covered without touching this test.
TEST(PictureLibrary, EveryPictureIsDrawnWithAClearEdgeAndASolidMiddle) {
    for (const std::string& name : PictureLibrary::names()) {
        SCOPED_TRACE(name);
        const PictureLibrary::Art* art = PictureLibrary::find(name);
        // The pointer is used right below, so a missing picture must end the test here.
        ASSERT_NE(art, nullptr);
        const Image& img = art->image;
        ASSERT_NO_THROW(img.validate());
        ASSERT_EQ(img.channels, 4);
        EXPECT_EQ(img.at(0, 0).a, 0) << "corners are transparent, so the picture's outline shows";
        EXPECT_EQ(img.at(img.width - 1, img.height - 1).a, 0);
        EXPECT_EQ(img.at(img.width / 2, img.height / 2).a, 255);
        // Borders on opposite sides must leave some of the picture between them, even along its
        // shorter side.
        EXPECT_LT(art->border * 2, std::min(img.width, img.height));
    }
    for (const char* name : {"panel", "button", "star_on", "star_off", "lock", "wheel", "lever", "arrow", "sound_on",
                             "sound_off", "coin", "telegraph"})
        EXPECT_NE(PictureLibrary::find(name), nullptr) << name;
    // Comparing pointers shows that both names lead to the same stored entry, not to equal copies.
    EXPECT_EQ(PictureLibrary::find("star"), PictureLibrary::find("star_on"));
    EXPECT_EQ(PictureLibrary::find("buttonBlue"), PictureLibrary::find("button_blue"));
    EXPECT_EQ(PictureLibrary::find("nothing"), nullptr);
    const Image& on = PictureLibrary::find("star_on")->image;
    const Image& off = PictureLibrary::find("star_off")->image;
    // Gold needs red well above blue, by more than 100, while grey keeps the two within 40 of each
    // other.
    EXPECT_GT(on.at(64, 64).r, on.at(64, 64).b + 100) << "a lit star is gold";
    EXPECT_LT(std::abs(int(off.at(64, 64).r) - int(off.at(64, 64).b)), 40) << "an unlit one grey";
}

}  // namespace
