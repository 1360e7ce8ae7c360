// Feeds arbitrary arguments to the desktop host's command line: the input
// is split at zero bytes into argv. Parsing must not crash or read past the
// arguments, and whatever it accepts must be a surface and a frame count
// the host can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"varnelle"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    varnelle::desktop::HostOptionsResult result =
        varnelle::desktop::parseHostOptions(static_cast<int>(argv.size()), argv.data());
    if (!result.error.empty()) return 0;
    const varnelle::desktop::HostOptions& o = result.options;
    if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192 || o.frames < 1) std::abort();
    return 0;
}
