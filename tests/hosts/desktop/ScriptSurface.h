// Input scripts written for 768 x 1024 replayed at another surface size:
// every tap and drag point moves the way the node it names is placed, told
// by the word after the point's comment mark: "centre" (the default: the
// hands, panels and chooser, scaled about the window centre), "bottom" (the
// toolbar and item list, scaled from the bottom edge), "top" (scaled about
// the centre line from the top edge), "menu" (the pop-up menu in the
// top-left corner), "row" (the snapshot's button row, which sits at
// nearly the same height on every surface: x about the centre line, y as
// written), and "bar-left" and "bar-right" (the home scene's bottom bar,
// from the visible bottom corners). Pinches move as their place says, their
// finger distances scaled.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varnelle::desktop::test {

struct Surface {
    const char* size;
    float scale;           // visible width / 768
    float visibleOriginX;  // the phone crops the sides
};

/// One point of the script moved from the 768 x 1024 layout to the surface.
inline std::pair<float, float> movePoint(float x, float y, const std::string& place, const Surface& s) {
    const float centreX = 384 + (x - 384) * s.scale;
    if (place == "bottom") return {centreX, y * s.scale};
    if (place == "top") return {centreX, 1024 - (1024 - y) * s.scale};
    if (place == "row") return {centreX, y};
    if (place == "menu") return {s.visibleOriginX + 10 + (x - 10) * s.scale, 1014 - (1014 - y) * s.scale};
    if (place == "bar-left") return {s.visibleOriginX + 10 + (x - 10) * s.scale, y * s.scale};
    if (place == "bar-right") return {768 - s.visibleOriginX - 10 - (758 - x) * s.scale, y * s.scale};
    return {centreX, 512 + (y - 512) * s.scale};
}

/// The script with every tap, drag and pinch moved for the surface.
inline std::string scriptFor(const std::string& text, const Surface& s) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command != "tap" && command != "drag" && command != "pinch") {
            out << line << "\n";
            continue;
        }
        std::vector<float> numbers;
        std::string word;
        while (words >> word && word != "#") numbers.push_back(std::stof(word));
        std::string place;
        words >> place;
        if (!place.empty() && place.back() == ':') place.pop_back();
        out << command;
        if (command == "pinch") {
            auto [x, y] = movePoint(numbers[0], numbers[1], place, s);
            out << " " << std::lround(x) << " " << std::lround(y) << " " << std::lround(numbers[2] * s.scale)
                << " " << std::lround(numbers[3] * s.scale) << "\n";
            continue;
        }
        for (size_t i = 0; i + 1 < numbers.size() && i < 4; i += 2) {
            auto [x, y] = movePoint(numbers[i], numbers[i + 1], place, s);
            out << " " << std::lround(x) << " " << std::lround(y);
        }
        if (numbers.size() % 2 == 1) out << " " << numbers.back();  // a drag's duration
        out << "\n";
    }
    return out.str();
}

}  // namespace varnelle::desktop::test
