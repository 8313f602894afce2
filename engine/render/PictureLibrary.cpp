/*
 * A registry of pictures that are painted by code. define() stores a function and alias() a second
 * name, and nothing is painted until find() first asks for the picture; the result then stays in
 * its entry. The functions at the end paint the built-in pictures in layers, each fill going over
 * the ones before it, so their order matters.
 */
#include "engine/render/PictureLibrary.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "engine/render/PicturePainter.h"

namespace skipper {

namespace {
using P = PicturePainter;

struct Entry {
    std::function<Image()> draw;
    int border = 0;
    // Empty until find() fills it.
    std::optional<PictureLibrary::Art> art;  // drawn at first use
};

struct Library {
    std::map<std::string, Entry> pictures;
    std::map<std::string, std::string> aliases;
};

// Never destroyed: pictures are registered at start-up and found until exit.
Library& library() {
    // The built-ins are written straight into the map: define() calls library(), which would enter
    // this initialization again before it is done.
    static auto* lib = [] {
        auto* l = new Library();
        auto add = [&](const char* name, Image (*draw)(), int border) { l->pictures[name] = {draw, border, {}}; };
        add("panel", &PictureLibrary::panel, 32);
        add(
            "button",
            [] {
                return PictureLibrary::button({0.96f, 0.96f, 0.97f, 1});
            },
            36);
        add("circle", &PictureLibrary::disc, 0);
        return l;
    }();
    return *lib;
}

void requireFree(const Library& lib, const std::string& name) {
    // Pictures and aliases share one set of names. find() looks at aliases first, so an alias with
    // a picture's name would hide that picture.
    if (lib.pictures.count(name) || lib.aliases.count(name))
        throw std::logic_error("PictureLibrary: a picture named \"" + name + "\" is registered already");
}
}  // namespace

void PictureLibrary::define(const std::string& name, std::function<Image()> draw, int border) {
    Library& lib = library();
    requireFree(lib, name);
    lib.pictures[name] = {std::move(draw), border, {}};
}

void PictureLibrary::alias(const std::string& name, const std::string& picture) {
    Library& lib = library();
    requireFree(lib, name);
    // The target is not looked up here, so an alias may be registered before its picture.
    lib.aliases[name] = picture;
}

const PictureLibrary::Art* PictureLibrary::find(const std::string& name) {
    Library& lib = library();
    auto alias = lib.aliases.find(name);
    // Follows one alias only: an alias that points to another alias finds nothing and gives null.
    auto it = lib.pictures.find(alias == lib.aliases.end() ? name : alias->second);
    if (it == lib.pictures.end()) return nullptr;
    Entry& e = it->second;
    // The art carries the picture's own name even when it was asked for by an alias. If draw
    // throws, art stays empty and the next call tries again.
    if (!e.art) e.art = Art{it->first, e.draw(), e.border};
    // The pointer stays valid as more pictures are registered, because std::map does not move its
    // entries.
    return &*e.art;
}

std::vector<std::string> PictureLibrary::names() {
    std::vector<std::string> out;
    // Sorted by the map; aliases are left out. With just the built-ins, namesText() gives "button,
    // circle, panel".
    for (auto& [name, entry] : library().pictures) out.push_back(name);
    return out;
}

std::string PictureLibrary::namesText() {
    std::string s;
    for (auto& n : names()) s += (s.empty() ? "" : ", ") + n;
    return s;
}

Image PictureLibrary::panel() {
    P p(128);
    const glm::vec2 c(64, 64);
    p.fill([&](glm::vec2 q) { return P::roundedBox(q, c, {62, 62}, 26); }, glm::vec4(0.78f, 0.80f, 0.84f, 1));
    // Smaller than the grey box by 3 in both size and corner radius (59 for 62, 23 for 26), so the
    // grey shows around it as an even rim.
    p.fill(
        [&](glm::vec2 q) {
            return P::roundedBox(q, c, {59, 59}, 23);
        },
        P::gradient({1, 1, 1, 1}, {0.93f, 0.94f, 0.96f, 1}, 4, 124));
    return p.image();
}

Image PictureLibrary::button(const glm::vec4& face) {
    P p(128);
    const glm::vec2 c(64, 64);
    // A darker lip along the bottom makes it read as something to press.
    p.fill([&](glm::vec2 q) { return P::roundedBox(q, c + glm::vec2(0, 2), {62, 61}, 30); }, P::shade(face, 0.62f));
    // The face is centred at y 61 and the lip at y 66; that shift of 5 is what leaves the lip
    // showing below.
    p.fill(
        [&](glm::vec2 q) {
            return P::roundedBox(q, c - glm::vec2(0, 3), {62, 59}, 30);
        },
        P::gradient(face, P::shade(face, 0.84f), 6, 118));
    // The gloss comes last because it is translucent white over the face, fading from 0.35 to
    // nothing between 8 and 60.
    p.fill(
        [&](glm::vec2 q) {
            return P::roundedBox(q, c - glm::vec2(0, 26), {50, 26}, 24);
        },
        P::gradient({1, 1, 1, 0.35f}, {1, 1, 1, 0.0f}, 8, 60));
    return p.image();
}

Image PictureLibrary::disc() {
    P p(128);
    p.fill([&](glm::vec2 q) { return P::circle(q, {64, 64}, 62); }, glm::vec4(1, 1, 1, 1));
    return p.image();
}

}  // namespace skipper
