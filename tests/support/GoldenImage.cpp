/*
 * Compares rendered pictures with stored reference files and, on request, rewrites the references.
 * matchesGoldenScreen shrinks a picture and passes it to matchesGolden, which has
 * compareWithReference do the pixel work and then decides whether a mismatch is a failure or a
 * reason to write a new reference. A failed comparison leaves its pictures in the test output
 * folder under the same name as the reference. Environment variables choose the update mode and
 * the output folder.
 */
#include "support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"

namespace stage::test {

namespace {

// The name may hold sub-folders: "media/label_ttf" leads to golden/media/label_ttf.png in the test
// data folder.
std::string goldenPath(const std::string& name) {
    return std::string(VARNELLE_TEST_DATA_DIR) + "/golden/" + name + ".png";
}

// Only the exact value "1" turns updating on; an unset variable or a word such as "true" leaves
// the references alone.
bool updating() {
    const char* flag = std::getenv("VARNELLE_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

/// Averages each `factor` x `factor` block (the last partial row or column of
/// blocks averages what it has).
RefPtr<Image> boxDownscaled(const Image* source, int factor) {
    // Rounds up so that a partial block still gets a pixel: a width of 10 with factor 4 gives (10
    // + 3) / 4 = 3 blocks, the last covering columns 8 and 9.
    int width = (source->getWidth() + factor - 1) / factor;
    int height = (source->getHeight() + factor - 1) / factor;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            int count = 0;
            // The limits clip blocks at the picture's edge. Since the size was rounded up from the
            // same factor, each block still holds at least one pixel, and the division by count
            // below never meets zero.
            for (int sy = y * factor; sy < std::min(source->getHeight(), (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(source->getWidth(), (x + 1) * factor); ++sx) {
                    Color4B c = source->getPixel(sx, sy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    sum[3] += c.a;
                    ++count;
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels gives
            // (10 + 2) / 4 = 3, where plain integer division would give 2.
            for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
        }
    }
    RefPtr<Image> image(new Image());
    image->release();  // the smart pointer holds the only reference
    image->initWithRawData(pixels.data(), width, height, source->isPremultipliedAlpha());
    return image;
}

}  // namespace

::testing::AssertionResult matchesGoldenScreen(const Image* actual, const std::string& name, int tolerance) {
    // This has to be checked before shrinking, which reads the picture's size and pixels.
    if (!actual || actual->isEmpty())
        return ::testing::AssertionFailure() << "no picture rendered for " << name;
    // A 768 x 1024 screen is compared as 192 x 256. The tolerance then applies to block averages,
    // so a difference in a single pixel counts for about a sixteenth of its size.
    RefPtr<Image> small = boxDownscaled(actual, 4);
    return matchesGolden(small.get(), name, tolerance);
}

namespace {

/// Where a failed comparison's pictures go: the test-output folder plus
/// `name`'s sub-folders, made when missing.
std::string failureBase(const std::string& name) {
    std::string base = testOutputDir() + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(base).parent_path(), ignored);
    return base;
}

}  // namespace

std::string testOutputDir() {
    const char* dir = std::getenv("VARNELLE_TEST_OUTPUT_DIR");
    // An unset or empty variable falls back to the folder fixed at build time.
    std::string path = dir && *dir ? dir : VARNELLE_TEST_OUTPUT_DIR;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

namespace {

/// True when no pixel shows through: such a reference is kept without its
/// alpha channel, a smaller file that reads back the same.
bool isOpaque(const Image* picture) {
    // Reads the raw bytes directly and so relies on four bytes per pixel with alpha last.
    const unsigned char* data = picture->getData();
    const size_t pixels = static_cast<size_t>(picture->getWidth()) * picture->getHeight();
    for (size_t i = 0; i < pixels; ++i) {
        if (data[i * 4 + 3] != 255) return false;
    }
    return true;
}

/// The picture against its reference file, pixel by pixel within `tolerance`;
/// a failure writes the picture and a map of the differences beside the
/// test's output.
::testing::AssertionResult compareWithReference(const Image* actual, const std::string& name,
                                                const std::string& reference, int tolerance) {
    auto* expected = new Image();
    // Without a reference the rendered picture is still saved, so that it can be looked at before
    // it is accepted.
    if (!expected->initWithImageFile(reference)) {
        expected->release();
        actual->saveToFile(failureBase(name) + ".actual.png");
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (run with VARNELLE_UPDATE_GOLDEN=1 to make it)";
    }
    // Equal sizes are a precondition of the loop below, which reads both pictures at the same
    // coordinates.
    if (expected->getWidth() != actual->getWidth() || expected->getHeight() != actual->getHeight()) {
        ::testing::AssertionResult result = ::testing::AssertionFailure()
                                            << name << ": size " << actual->getWidth() << " x "
                                            << actual->getHeight() << ", reference " << expected->getWidth()
                                            << " x " << expected->getHeight() << "; see " << testOutputDir()
                                            << "/" << name << ".actual.png";
        actual->saveToFile(failureBase(name) + ".actual.png");
        expected->release();
        return result;
    }
    auto* diff = new Image();
    diff->initWithSize(actual->getWidth(), actual->getHeight());
    int bad = 0;
    int worst = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual->getHeight(); ++y) {
        for (int x = 0; x < actual->getWidth(); ++x) {
            Color4B a = actual->getPixel(x, y);
            Color4B e = expected->getPixel(x, y);
            // The channel that differs most decides: (10, 20, 30, 255) against (12, 15, 30, 255)
            // gives 5. Channels are not added up, so the tolerance is a limit for each of them,
            // alpha included.
            int d = std::max(
                {std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            if (d > tolerance) {
                // The old value of bad is 0 only at the first mismatch. The scan goes row by row,
                // so this is the leftmost bad pixel of the topmost bad row.
                if (bad++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                diff->setPixel(x, y, Color4B(255, 0, 0, 255));
            } else {
                // Matching pixels show the reference at a quarter of its brightness, which keeps
                // the shapes recognisable while the red ones stand out.
                diff->setPixel(x, y,
                               Color4B(static_cast<uint8_t>(e.r / 4), static_cast<uint8_t>(e.g / 4),
                                       static_cast<uint8_t>(e.b / 4), 255));
            }
        }
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (bad > 0) {
        std::string base = failureBase(name);
        actual->saveToFile(base + ".actual.png");
        diff->saveToFile(base + ".diff.png");
        Color4B a = actual->getPixel(firstX, firstY);
        Color4B e = expected->getPixel(firstX, firstY);
        result = ::testing::AssertionFailure()
                 << name << ": " << bad << " pixels differ by more than " << tolerance << " (worst " << worst
                 << "); first at (" << firstX << ", " << firstY << ") rgba(" << int(a.r) << "," << int(a.g)
                 << "," << int(a.b) << "," << int(a.a) << ") vs reference rgba(" << int(e.r) << ","
                 << int(e.g) << "," << int(e.b) << "," << int(e.a) << "); see " << base
                 << ".actual.png and .diff.png";
    }
    // Both pictures were made with new and are held by plain pointers, so each way out of this
    // function has to release what exists by then.
    diff->release();
    expected->release();
    return result;
}

}  // namespace

::testing::AssertionResult matchesGolden(const Image* actual, const std::string& name, int tolerance) {
    if (!actual || actual->isEmpty())
        return ::testing::AssertionFailure() << "no picture rendered for " << name;
    std::string reference = goldenPath(name);
    ::testing::AssertionResult compared = compareWithReference(actual, name, reference, tolerance);
    // Updating writes only the references that no longer match.
    if (compared || !updating()) return compared;
    // Reached only when updating is on and the reference is absent or differs. The comparison has
    // already saved the .actual.png by then, so an update run leaves that file too.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path(), ignored);
    if (!actual->saveToFile(reference, isOpaque(actual))) {
        return ::testing::AssertionFailure() << "cannot write reference " << reference;
    }
    // The test passes after writing, so an update run can renew many references in one go.
    return ::testing::AssertionSuccess() << "reference written: " << reference;
}

}  // namespace stage::test
