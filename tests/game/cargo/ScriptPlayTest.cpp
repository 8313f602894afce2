// The game itself, headless, played by an input script as a player would: level 1 from the start
// of the level, astern on the arrow key to berth 1 (dead astern of the start), the stern ramp
// lowered with its button (or forgotten: docking lowers it then, as the buttons are gone), the
// three cars driven aboard with the on-screen accelerator.
#include <gtest/gtest.h>

#include "support/RunSkipper.h"

class CargoScript : public testing::TestWithParam<bool> {};

TEST_P(CargoScript, LevelOneDocksAsternAndLoadsItsCarsFromTheStartOfTheLevel) {
    const bool rampByHand = GetParam();
    skipper::test::ScratchDir dir;
    // The accelerator lies at (745, 150) from the bottom-left of the 1280 x 720 headless screen.
    const std::string script =
        dir.write("level1.txt", std::string("frames 2\n") + (rampByHand ? "click BtnRampBack\n" : "") +
                                    "key down Down\n"
                                    "seconds 12\n"
                                    "key up Down\n"
                                    "seconds 50\n"
                                    "expect active RampControls false\n"
                                    "expect log WinColl.FrontFeryy = false;\n"
                                    "touch down 1 745 150\n"
                                    "seconds 20\n"
                                    "touch up 1 745 150\n"
                                    "frames 2\n"
                                    "expect active RampControls true\n"
                                    "expect active Prichal2 true\n"
                                    "expect active Prichal1 false\n");
    const auto run =
        skipper::test::runSkipper("--headless --scene Game --level 1 --prefs " + dir.prefs() + " --script " + script);
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_EQ(run.output.find("error: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ramp, CargoScript, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LoweredByHand" : "ForgottenUntilDocked"; });
