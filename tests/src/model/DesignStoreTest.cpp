// The design store on a real folder: what is saved reads back with its
// pixels, pictures no longer named go, unreadable folders are skipped with
// one log line while the rest list, and a save that fails at any step, or
// a process killed between any two steps, leaves the old or the new design.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/DesignStore.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Builds small designs with generated pixels, saves them through DesignStore into a fresh
// temporary folder and compares what a new store reads back. A hook called at the steps of a save
// lets the last two tests stop it at step 0, 1, 2 and so on, until the number passes the last
// step. One test refuses the step or simulates a crash within the process, the other ends a forked
// child. After each stop the folder must read back as exactly the old or exactly the new design,
// or list nothing if no design was there before.
DesignStore::Picture picture(int width, int height, uint8_t seed) {
    DesignStore::Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        // Seed 10 and i = 3 give a = 31 and the pixel (15, 10, 0, 31). Each colour stays at or
        // below its alpha, as premultiplied pixels need.
        uint8_t a = static_cast<uint8_t>(seed + i * 7);
        p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(a / 2), static_cast<uint8_t>(a / 3), 0, a});
    }
    return p;
}

struct Version {
    DesignDocument document;
    DesignStore::Pictures pictures;
};

/// A design with `count` pictures starting at seed `first` (paintings of nails).
Version version(const char* theme, int first, int count) {
    Version v;
    v.document.theme = theme;
    // A larger `first` also means a later save time, which decides the order expected from list().
    v.document.savedAt = 1000 + first;
    for (int i = 0; i < count; ++i) {
        // Size and seed both change with i: version("live", 10, 3) holds pictures of 4x3, 5x3 and
        // 6x3 pixels with seeds 10, 11 and 12.
        DesignStore::Picture p = picture(4 + i, 3, static_cast<uint8_t>(first + i));
        std::string name = DesignDocument::contentName(p.width, p.height, p.rgba.data(), p.rgba.size());
        v.document.pictures[name] = {p.width, p.height};
        // Pictures alternate between the hands: five of them fill nails 0, 1 and 2 of hand 0 and
        // nails 0 and 1 of hand 1. Picture 0 is thus at hands[0].nails[0].
        v.document.hands[static_cast<size_t>(i % 2)].nails[static_cast<size_t>(i / 2 % 5)].painting = name;
        v.pictures[name] = p;
    }
    return v;
}

class DesignStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char path[] = "/tmp/varnelle-designs-XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        // The closing slash matters: paths here are built by plain joining, as in root + id.
        root = std::string(path) + "/";
    }
    void TearDown() override {
        // The switch sits on the shared FileUtils instance, so left on it would break the writes
        // of later tests.
        stage::FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(false);
        fs::remove_all(root);
    }

    /// True when design `id` reads back as exactly `v`.
    bool holds(const std::string& id, const Version& v) {
        // A store of its own makes the answer come from the disk, not from anything the saving
        // store may still hold.
        DesignStore store(root);
        DesignDocument document;
        DesignStore::Pictures pictures;
        if (!store.load(id, document, pictures)) return false;
        // Equal counts here, plus each expected name found below, rule out extra pictures as well
        // as missing ones.
        if (!(document == v.document) || pictures.size() != v.pictures.size()) return false;
        for (const auto& [name, p] : v.pictures) {
            auto it = pictures.find(name);
            if (it == pictures.end() || it->second.rgba != p.rgba) return false;
        }
        return true;
    }
    // Sorted because directory iteration has no fixed order. The folder must exist, or the
    // iterator throws.
    std::vector<std::string> filesOf(const std::string& id) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root + id)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root;
};

TEST_F(DesignStoreTest, SavedDesignsReadBackAndPicturesNoLongerNamedGo) {
    DesignStore store(root);
    std::string id = store.newId();
    EXPECT_TRUE(DesignStore::isDesignId(id));
    Version v1 = version("live", 10, 3), v2 = version("wedding", 11, 3);  // they share two pictures
    ASSERT_TRUE(store.save(id, v1.document, v1.pictures));
    EXPECT_TRUE(holds(id, v1));
    ASSERT_TRUE(store.save(id, v2.document, v2.pictures));
    EXPECT_TRUE(holds(id, v2));

    // The folder must hold the document and the pictures v2 names, nothing else; a picture only v1
    // named or a leftover temporary file would fail the comparison.
    std::vector<std::string> expected = {DesignStore::kDocumentName};
    for (const auto& entry : v2.document.pictures) expected.push_back(entry.first);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesOf(id), expected);

    std::string other = store.newId();
    ASSERT_TRUE(store.save(other, v1.document, v1.pictures));
    std::vector<DesignStore::Entry> listed = store.list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, id);  // v2 was saved later
    EXPECT_TRUE(store.remove(other));
    EXPECT_EQ(store.list().size(), 1u);
    // An id that would climb out of the root must be refused, not turned into a path.
    EXPECT_FALSE(store.save("../escape", v1.document, v1.pictures));
}

TEST_F(DesignStoreTest, UnreadableFoldersAreSkippedWithOneLineEachAndTheRestList) {
    DesignStore store(root);
    Version good = version("live", 1, 2);
    ASSERT_TRUE(store.save("1", good.document, good.pictures));
    // This is picture 0, 4x3 pixels, the file that cases 4 and 5 below damage.
    const std::string png = good.document.hands[0].nails[0].painting;
    auto copyOf = [&](const std::string& id) {
        fs::copy(root + "1", root + id);
        return root + id + "/";
    };
    auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };

    fs::remove(copyOf("2") + DesignStore::kDocumentName);                          // partial: no document
    write(copyOf("3") + DesignStore::kDocumentName, "{\"version\":1,\"theme\":");  // cut short
    fs::remove(copyOf("4") + png);                                                 // a picture missing
    {
        std::string folder = copyOf("5");  // a picture of the wrong size under the right name
        stage::RefPtr<stage::Image> image(stage::Image::create());
        // The name stays right while 9x9 disagrees with the 4x3 in the document, so only a check
        // of the size can catch it.
        image->initWithSize(9, 9);
        image->saveToFile(folder + png);
        // Drops the reference from create(); the RefPtr holds its own and frees the image at the
        // end of the block.
        image->release();
    }
    {
        std::string folder = copyOf("6");  // from a newer game
        std::string text =
            stage::FileUtils::getInstance()->getStringFromFile(folder + DesignStore::kDocumentName);
        // 11 is the length of the text "version":1 with its quotes. If the document were written
        // with other spacing, find would return npos and replace would throw.
        text.replace(text.find("\"version\":1"), 11, "\"version\":9");
        write(folder + DesignStore::kDocumentName, text);
    }
    // A name that is no design id is passed over silently: the five lines expected below belong to
    // folders 2 to 6.
    fs::create_directory(root + "not-a-design.d");

    stage::test::LogCapture log;
    std::vector<DesignStore::Entry> listed = store.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "1");
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.tag == "DesignStore";
    EXPECT_EQ(lines, 5);
    EXPECT_TRUE(log.contains("newer version"));
    DesignDocument document;
    DesignStore::Pictures pictures;
    // One of the two pictures in folder 5 is intact, yet a failed load must hand out none.
    EXPECT_FALSE(store.load("5", document, pictures));
    EXPECT_TRUE(pictures.empty());
}

/// Saves `next` over `previous` with the hook failing (or, with
/// `crashInWrite`, the write dying after its temporary file) at step
/// `failAt`; how many steps the save asked for.
int saveFailingAt(const std::string& root, const Version* previous, const Version& next, int failAt,
                  bool crashInWrite) {
    DesignStore store(root);
    if (previous) {
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. The hook is set only after this save, so its steps are not counted.
        EXPECT_TRUE(store.save("7", previous->document, previous->pictures));
    }
    int steps = 0;
    store.setStepHookForTests([&](DesignStore::Step step, const std::string&) {
        // Returning true lets the step go ahead, false makes it fail. The count rises in either
        // case, so it ends as the number of steps asked for.
        if (steps++ != failAt) return true;
        if (!crashInWrite) return false;
        // Only the two write steps have a temporary file to die after. They are let through with
        // the crash switch on; any other step is simply refused.
        bool writes = step == DesignStore::Step::kWritePicture || step == DesignStore::Step::kWriteDocument;
        stage::FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(writes);
        return writes;
    });
    // The result is left unchecked because a stopped save may well report failure; the caller
    // judges the folder.
    store.save("7", next.document, next.pictures);
    stage::FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(false);
    return steps;
}

TEST_F(DesignStoreTest, AFailureAtAnyStepLeavesTheOldOrTheNewDesign) {
    Version v1 = version("live", 20, 4), v2 = version("stage", 22, 5);
    for (bool crashInWrite : {false, true}) {
        for (bool fresh : {false, true}) {
            // No upper bound is needed: if a full save asks for 8 steps, failAt 0 to 7 each stop
            // it, and failAt 8 is never reached, so that run completes and ends the loop.
            for (int failAt = 0;; ++failAt) {
                SCOPED_TRACE(testing::Message() << "step " << failAt << (crashInWrite ? " crash" : " fail")
                                                << (fresh ? " new design" : ""));
                fs::remove_all(root + "7");
                int steps = saveFailingAt(root, fresh ? nullptr : &v1, v2, failAt, crashInWrite);
                // With no earlier design, the allowed alternative to the new one is that nothing
                // is listed, so a half-written folder must not show up.
                bool ok = holds("7", v2) || (fresh ? DesignStore(root).list().empty() : holds("7", v1));
                EXPECT_TRUE(ok);
                // The next save completes and leaves only what it names.
                ASSERT_TRUE(DesignStore(root).save("7", v2.document, v2.pictures));
                EXPECT_TRUE(holds("7", v2));
                // The extra one is the document; leftovers of the stopped save must be gone by
                // now.
                EXPECT_EQ(filesOf("7").size(), v2.document.pictures.size() + 1);
                if (failAt >= steps) break;
            }
        }
    }
}

TEST_F(DesignStoreTest, AProcessKilledBetweenAnyTwoStepsLeavesTheOldOrTheNewDesign) {
    Version v1 = version("live", 30, 4), v2 = version("stage", 32, 5);
    for (bool inWrite : {false, true}) {
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(testing::Message()
                         << "killed at step " << killAt << (inWrite ? " inside the write" : ""));
            fs::remove_all(root + "7");
            ASSERT_TRUE(DesignStore(root).save("7", v1.document, v1.pictures));
            // Empties the stdio buffers before the fork, so that the child has no copy of pending
            // output to print again.
            fflush(nullptr);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child must leave through _exit on every path. Returning would run the
                // remaining tests twice and let its TearDown delete the folder the parent is about
                // to read.
                DesignStore store(root);
                int steps = 0;
                store.setStepHookForTests([&](DesignStore::Step step, const std::string&) {
                    if (steps++ != killAt) return true;
                    if (!inWrite) _exit(3);
                    // The write stops after its temporary file; the process dies there.
                    stage::FileUtils::getInstance()->setSimulateCrashBeforeRenameForTests(true);
                    return step == DesignStore::Step::kWritePicture ||
                           step == DesignStore::Step::kWriteDocument;
                });
                bool saved = store.save("7", v2.document, v2.pictures);
                // 0 means the kill step was never reached; 3 and 4 both mean the save was stopped
                // on the way, 4 if it still reported success.
                _exit(steps <= killAt ? 0 : (saved ? 4 : 3));
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // A child ended by a signal has really crashed, which is not one of the planned exits.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_TRUE(holds("7", v1) || holds("7", v2));
            if (WEXITSTATUS(status) == 0) {
                EXPECT_TRUE(holds("7", v2));  // it ran to the end: the new design
                break;
            }
        }
    }
}

}  // namespace
