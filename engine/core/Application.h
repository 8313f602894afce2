#pragma once
#include <functional>
#include <string>

namespace skipper {

class Application {
public:
    static void quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void resetQuit() { quitRequested_ = false; }

    // Opens a web address with the platform's handler (never through a shell).
    static void openURL(const std::string& url);
    using UrlOpener = std::function<bool(const std::string&)>;
    static void setUrlOpener(UrlOpener opener);
    static const std::string& lastOpenedUrl() { return lastUrl_; }

private:
    static inline bool quitRequested_ = false;
    static inline std::string lastUrl_;
};

}  // namespace skipper
