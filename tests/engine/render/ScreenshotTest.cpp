/*
 * Writes images with Screenshot::writePng into a temporary folder and decodes them with stb_image
 * to compare size, channels and pixels. It also checks that a failing write names its path and
 * leaves no file, and that malformed images throw while an existing picture keeps its size. The
 * fixture creates the folder before each test and removes it afterwards, so the tests share no
 * files.
 */
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/Screenshot.h"

namespace skipper {
namespace {

namespace fs = std::filesystem;

class ScreenshotFile : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("skipper-shot-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ScreenshotFile, WritesRowsTopFirstAndReadsBackTheSame) {
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        Image img(5, 3, channels);
        // The largest values are 4 * 50 = 200 and 2 * 100 = 200, so nothing wraps in a byte, and
        // since no two pixels are alike a flipped or mirrored picture cannot pass.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) img.set(x, y, glm::u8vec4(x * 50, y * 100, 7, 200));
        const std::string path = (dir / "shot.png").string();
        Screenshot::writePng(path, img);

        int w = 0, h = 0, c = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &c, 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 3);
        // Fatal, because the comparison below reads pixels.size() bytes from the decoded buffer
        // and would run past its end if the file held fewer channels.
        ASSERT_EQ(c, channels);
        EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), data));
        stbi_image_free(data);
        EXPECT_FALSE(fs::exists(path + ".partial"));
    }
}

TEST_F(ScreenshotFile, AFailedWriteSaysWhereAndLeavesNothingBehind) {
    const std::string path = (dir / "missing" / "shot.png").string();
    try {
        Screenshot::writePng(path, Image(2, 2));
        ADD_FAILURE() << "wrote into a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ScreenshotFile, MalformedImagesAreRefusedBeforeTouchingTheFile) {
    const std::string path = (dir / "keep.png").string();
    Screenshot::writePng(path, Image(1, 1));
    const auto size = fs::file_size(path);
    Image bad(4, 4);
    // Ten entries are too few for 16 pixels whatever the channel count.
    bad.pixels.resize(10);
    EXPECT_THROW(Screenshot::writePng(path, bad), std::invalid_argument);
    Image empty;
    empty.width = 1;
    empty.height = 1;
    EXPECT_THROW(Screenshot::writePng(path, empty), std::invalid_argument);
    EXPECT_EQ(fs::file_size(path), size);
    EXPECT_THROW(Image(0, 3), std::invalid_argument);
    EXPECT_THROW(Image(2, 2, 2), std::invalid_argument);
}

}  // namespace
}  // namespace skipper
