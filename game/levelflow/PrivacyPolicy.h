#pragma once
// The privacy page that ships with the game (pages/privacy-policy.html), opened in the system's
// browser from the main menu. It is a local file, so it reads without a network; its address is
// made here from the fixed file name, never from the scene, the store or the command line.
#include <filesystem>
#include <optional>
#include <string>

class PrivacyPolicy {
public:
    static constexpr char kFile[] = "pages/privacy-policy.html";

    // The page beside the scenes, by the scenes' own search path (the folder holding each scenes
    // folder: $SKIPPER_SCENES_DIR's, the current folder, the source tree); nothing when none has it.
    static std::optional<std::filesystem::path> locate();
    // A file:// address of an absolute path, every byte outside the unreserved set and '/'
    // percent-encoded ("/a b" gives "file:///a%20b").
    static std::string fileAddress(const std::filesystem::path& absolutePath);
    // Opens the page through the engine (headless runs log the address); logs an error when the
    // page is missing.
    static void open();
};
