/*
 * Remembers each requested web address and offers it to an installed handler, logging it when none
 * is set or the handler returns false.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace skipper {

namespace {
Application::UrlOpener& opener() {
    static Application::UrlOpener o;
    return o;
}
}  // namespace

void Application::setUrlOpener(UrlOpener o) { opener() = std::move(o); }

void Application::openURL(const std::string& url) {
    lastUrl_ = url;
    if (opener() && opener()(url)) return;
    Log::info("open web address: " + url);
}

}  // namespace skipper
