// Feeds arbitrary bytes to the skin bitmap reader as a file: every input must give a picture
// or one of the reader's own error texts, without a crash, a hang or a leak.

#include "bitmaps/bitmap_file.h"
#include "toolkit/core/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

constexpr QSize FieldSize(640, 480); // the largest picture control

const std::string &inputPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/kelvane-fuzz-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        return std::string(folder) + "/tlo.bmp";
    }();
    return path;
}

bool isReaderText(const std::string &text)
{
    return text == "Stream read error" || text == "Bitmap image is not valid" ||
           text == "Cannot open file " + inputPath();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = std::fopen(inputPath().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    try {
        const QImage picture = readBitmapFile(inputPath(), FieldSize);
        if (size > 0 && picture.isNull())
            std::abort(); // a picture that is no picture must have raised
        if (picture.width() > FieldSize.width() || picture.height() > FieldSize.height())
            std::abort(); // only the part the control shows is decoded
    } catch (const Exception &error) {
        if (!isReaderText(error.what())) {
            std::fprintf(stderr, "unexpected text: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
