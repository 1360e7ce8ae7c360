#include "support/TestPictures.h"

#include <unistd.h>

#include <filesystem>

#include "stage/image/Image.h"
#include "support/GoldenImage.h"

namespace stage::test {

Image* newQuadrantImage(int size) {
    auto* image = new Image();
    image->initWithSize(size, size);
    image->setPremultipliedAlpha(false);
    int half = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color4B c;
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

std::string scratchFolder() {
    // ctest runs every test case in a process of its own, several at once:
    // each process writes its files into a folder of its own.
    std::string folder = testOutputDir() + "/scratch-" + std::to_string(::getpid());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string writeTempPicture(const Image* image, const std::string& fileName) {
    std::string path = scratchFolder() + "/" + fileName;
    image->saveToFile(path);
    return path;
}

}  // namespace stage::test
