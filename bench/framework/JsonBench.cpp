// The document reader beside cJSON and RapidJSON (DOM) in the same run,
// rounds interleaved:
// - parse and free a layout document of about 300 KB (generated here in the
//   shape of the game's widget-tree layouts: a tree of panels, pictures,
//   buttons and labels with their options, then a timeline of key frames),
//   the same document minified, and all of the asset pack's layouts;
// - case-insensitive member lookup against cJSON_GetObjectItem: every
//   option of every widget of the document, looked up by the names the
//   layout loader uses (mixed case, some absent).
// Goals: parse at most 1.5 times RapidJSON's DOM, lookup at most 0.5 times
// cJSON. Run: bench_JsonBench
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/SideBySide.h"
#include "src/framework/loading/Json.h"

namespace {

// Writes one widget as JSON and recurses for its children, so the output is one nested object.
// `index` numbers the tree like a heap: widget n's children are 6n + 1 to 6n + 6, so the root 0
// gets 1 to 6 and widget 1 gets 7 to 12, and no two widgets share a name or tag. The values derive
// from `index` and `depth` alone, which makes every run parse the same text.
void appendWidget(std::string& out, int index, int depth) {
    static const char* const kClasses[] = {"Panel", "ImageView", "Button", "Label"};
    const char* classname = kClasses[depth == 0 ? 0 : index % 4];
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "{\"classname\": \"%s\", \"options\": {\"ZOrder\": %d, \"anchorPointX\": 0.5, "
                  "\"anchorPointY\": %s, \"classname\": \"%s\", \"fileNameData\": {\"path\": "
                  "\"game/kits/item_%03d/%03d.png\"}, \"height\": %d, \"ignoreSize\": %s, \"name\": "
                  "\"node_%d_%d\", \"rotation\": %.2f, \"scaleX\": %.3f, \"scaleY\": 1, \"tag\": %d, "
                  "\"touchAble\": %s, \"visible\": true, \"width\": %d, \"x\": %.1f, \"y\": %.1f, "
                  "\"text\": \"Item \\u00e9 %d\\n\"}, \"children\": [",
                  classname, index % 20, index % 2 ? "0" : "0.5", classname, index % 50, index % 999,
                  40 + index % 700, index % 3 ? "true" : "false", depth, index, (index % 360) * 0.25,
                  0.5 + (index % 10) * 0.125, 1000 + index, index % 5 ? "false" : "true", 30 + index % 500,
                  (index * 37) % 768 + 0.5, (index * 53) % 1024 + 0.25, index);
    out += buffer;
    // Depths 0 to 3 give 1 + 6 + 36 + 216 = 259 widgets; those at depth 3 keep an empty `children`
    // array.
    if (depth < 3) {
        for (int i = 0; i < 6; ++i) {
            if (i > 0) out += ", ";
            appendWidget(out, index * 6 + i + 1, depth + 1);
        }
    }
    out += "]}";
}

// The widget tree, then an action list of key frames until ~300 KB.
std::string makeLayoutDocument() {
    std::string out = "{\"textures\": [], \"texturesPng\": [], \"widgetTree\": ";
    // Room for the 300 KB at which the loop stops, plus the last action and the closing brackets,
    // so the string doesn't grow while it is built.
    out.reserve(320 * 1024);
    appendWidget(out, 0, 0);
    out += ", \"animation\": {\"actionlist\": [";
    // The size is tested before each action, so the text passes 300 * 1024 = 307200 bytes by less
    // than one action. The number of actions follows from the size of the widget tree.
    for (int action = 0; out.size() < 300 * 1024; ++action) {
        if (action > 0) out += ", ";
        char buffer[512];
        // Each action holds one node with two key frames, the second at frame 10 to 49 and with
        // colour members that the first lacks.
        std::snprintf(buffer, sizeof buffer,
                      "{\"name\": \"anim_%d\", \"loop\": %s, \"unittime\": 0.1, \"actionnodelist\": "
                      "[{\"ActionTag\": %d, \"actionframelist\": [{\"frameid\": 0, \"positionx\": %.2f, "
                      "\"positiony\": %.2f, \"scalex\": 1, \"scaley\": 1, \"rotation\": 0, \"opacity\": 255, "
                      "\"tweenType\": %d}, {\"frameid\": %d, \"positionx\": %.2f, \"positiony\": %.2f, "
                      "\"scalex\": 1.2, \"scaley\": 1.2, \"rotation\": -15.5, \"opacity\": 128, "
                      "\"colorr\": 255, \"colorg\": 200, \"colorb\": 180}]}]}",
                      action, action % 2 ? "true" : "false", 1000 + action, action * 1.5, action * 2.25,
                      action % 28, 10 + action % 40, action * 3.5, action * 0.75);
        out += buffer;
    }
    out += "]}}";
    return out;
}

// Whitespace outside strings removed.
std::string minified(const std::string& text) {
    // A single pass that tracks only whether it is inside a string; the input must be well-formed
    // JSON.
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied unexamined, so the quote in "a\"b" doesn't
            // end the string early and expose the spaces after it to removal.
            if (c == '\\') {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            // The cast keeps bytes of 128 and above, which would be negative, and so dropped,
            // where char is signed.
            out += c;
        } else if (static_cast<unsigned char>(c) > 32) {
            out += c;
        }
    }
    return out;
}

// Picks files by extension alone, in whatever order the directory yields them. The result is empty
// when no asset folder was compiled in.
std::vector<std::string> packLayouts() {
    std::vector<std::string> texts;
#ifdef VARNELLE_BENCH_ASSET_DIR
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VARNELLE_BENCH_ASSET_DIR, error)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
#endif
    return texts;
}

/// The documents of one benchmark: 0 the generated layout, 1 it minified, 2 the pack's layouts.
const std::vector<std::string>& documents(int which) {
    // All three sets are built on the first call, whichever is asked for, and `small` must come
    // after `generated` because it reads its text.
    static const std::vector<std::string> generated = {makeLayoutDocument()};
    static const std::vector<std::string> small = {minified(generated[0])};
    static const std::vector<std::string> pack = packLayouts();
    return which == 0 ? generated : which == 1 ? small : pack;
}

// The three parse functions do the same work, building each tree and freeing it before the next. A
// refused document aborts the program, so a quick failure can't pass for a fast parse.
void parseOurs(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        kp::Json* root = kp::Json_create(text.c_str());
        if (!root) std::abort();
        kp::Json_dispose(root);
    }
}

void parseCjson(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        cJSON* root = cJSON_Parse(text.c_str());
        if (!root) std::abort();
        cJSON_Delete(root);
    }
}

void parseRapid(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        // Declared inside the loop so that its destructor frees the tree for each text, matching
        // the explicit deletes of the other two.
        rapidjson::Document document;
        document.Parse(text.c_str());
        if (document.HasParseError()) std::abort();
        benchmark::DoNotOptimize(&document);
    }
}

// Indexed by the same number as documents().
const char* const kDocumentNames[] = {"300 KB layout", "300 KB minified", "the pack's layouts"};

void BM_Parse(benchmark::State& state) {
    int which = static_cast<int>(state.range(0));
    bool rapid = state.range(1) != 0;
    const std::vector<std::string>& texts = documents(which);
    // Only the pack's set can be empty; the other two are generated.
    if (texts.empty()) {
        state.SkipWithError("no asset pack");
        return;
    }
    size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    bench::sideBySide(
        state, std::string(rapid ? "RapidJSON DOM" : "cJSON") + ", " + kDocumentNames[which],
        rapid ? 1.5 : 1.0, [&] { parseOurs(texts); }, [&] { rapid ? parseRapid(texts) : parseCjson(texts); });
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
// Three documents against two peers, six runs in all.
BENCHMARK(BM_Parse)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"doc", "rapid"})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The names the layout loader asks an options object for, some absent and
// in another case than the file's.
const char* const kOptionNames[] = {
    "classname",    "name",       "ZOrder",       "x",       "y",       "width",     "height",
    "scaleX",       "scaleY",     "rotation",     "visible", "tag",     "touchAble", "anchorPointX",
    "anchorPointY", "ignoreSize", "fileNameData", "text",    "opacity", "colorR",    "flipX",
    "Options"};

// Walks either library's tree through the accessors passed in, so both sides collect the same
// widgets in the same order, parents first. A widget without options is left out but its children
// are still visited. The collected pointers belong to the tree and die with it.
template <class Node, class Child, class Next, class Lookup>
void collectOptions(Node* node, std::vector<Node*>& out, Child child, Next next, Lookup lookup) {
    if (!node) return;
    if (Node* options = lookup(node, "options")) out.push_back(options);
    if (Node* children = lookup(node, "children"))
        for (Node* c = child(children); c; c = next(c)) collectOptions(c, out, child, next, lookup);
}

void BM_CaseInsensitiveLookup(benchmark::State& state) {
    const std::string& text = documents(0)[0];
    kp::Json* ours = kp::Json_create(text.c_str());
    cJSON* peer = cJSON_Parse(text.c_str());
    std::vector<kp::Json*> ourOptions;
    std::vector<cJSON*> peerOptions;
    collectOptions(
        kp::Json_getItem(ours, "widgetTree"), ourOptions, [](kp::Json* n) { return n->child; },
        [](kp::Json* n) { return n->next; },
        [](kp::Json* n, const char* k) { return kp::Json_getItem(n, k); });
    collectOptions(
        cJSON_GetObjectItem(peer, "widgetTree"), peerOptions, [](cJSON* n) { return n->child; },
        [](cJSON* n) { return n->next; }, [](cJSON* n, const char* k) { return cJSON_GetObjectItem(n, k); });
    // Reset at the start of each batch, so they hold one batch's hits: 18 of the 22 names exist in
    // each options object, giving 259 * 18 * 20 = 93240.
    int found = 0, peerFound = 0;
    bench::sideBySide(
        state, "cJSON_GetObjectItem", 0.5,
        [&] {
            found = 0;
            for (int round = 0; round < 20; ++round)
                for (kp::Json* options : ourOptions)
                    for (const char* name : kOptionNames) found += kp::Json_getItem(options, name) != nullptr;
        },
        [&] {
            peerFound = 0;
            for (int round = 0; round < 20; ++round)
                for (cJSON* options : peerOptions)
                    for (const char* name : kOptionNames)
                        peerFound += cJSON_GetObjectItem(options, name) != nullptr;
        });
    // Equal counts show that both sides answered alike, and using them here keeps the lookups from
    // being optimised away.
    if (found != peerFound) state.SkipWithError("the two found different members");
    // For the generated layout this is 259 * 22 * 20 = 113960 per batch.
    state.counters["lookups"] = static_cast<double>(ourOptions.size() * std::size(kOptionNames) * 20);
    // Freed last, since the option lists point into these trees.
    kp::Json_dispose(ours);
    cJSON_Delete(peer);
}
BENCHMARK(BM_CaseInsensitiveLookup)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
