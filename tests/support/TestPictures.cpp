/*
 * Draws a test picture pixel by pixel and saves pictures into the process's scratch folder, whose
 * removal at exit takes them along.
 */
#include "support/TestPictures.h"

#include "stage/image/Image.h"

namespace stage::test {

Image* newQuadrantImage(int size) {
    auto* image = new Image();
    image->initWithSize(size, size);
    image->setPremultipliedAlpha(false);
    int half = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color4B c;
            // Tested before the quadrants, so the border covers their outer edges: at size 32 the
            // colours fill 2 to 29 and split at 16, and at size 4 or less only border is left.
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
                c = Color4B(255, 255, 0, 128);
            } else if (y < half) {
                c = x < half ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
            } else {
                c = x < half ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
            }
            image->setPixel(x, y, c);
        }
    }
    return image;
}

std::string writeTempPicture(const Image* image, const std::string& fileName) {
    std::string path = scratchFolder() + "/" + fileName;
    image->saveToFile(path);
    return path;
}

}  // namespace stage::test
