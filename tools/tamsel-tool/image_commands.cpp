// tamsel-tool image: a PNG or JPEG decoded as the module decodes textures; its format and
// size as JSON on standard output.
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image/Image.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

// Reads an image from a file or standard input, decodes it in full and prints format, width and
// height as one line of JSON. A wrong command line gives 2; a failed read or decode goes through
// the shared ToolError.
constexpr const char* kImageUsage =
    "image info FILE|-      format and size of a PNG or JPEG (- reads it from stdin), decoded in full";

int RunImage(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "info") {
        std::cerr << "usage: tamsel-tool " << kImageUsage << "\n";
        return 2;
    }
    std::string bytes, error;
    if (!tamsel::tool::ReadInput(args[1], bytes)) return tamsel::tool::ToolError("image", "cannot read " + args[1]);
    Tamsel::Image::Image image;
    // Decoding comes first, so an image that cannot be decoded is an error even when its format
    // could be recognised. The format printed below is found from the bytes, not from the file
    // name.
    if (!Tamsel::Image::DecodeImage(bytes, image, error)) return tamsel::tool::ToolError("image", error);
    // ordered_json keeps the keys in the order written here; the plain json type would sort height
    // before width.
    std::cout << nlohmann::ordered_json{{"format",
                                         Tamsel::Image::ImageFormatName(Tamsel::Image::SniffImageFormat(bytes))},
                                        {"width", image.width},
                                        {"height", image.height}}
                     .dump()
              << "\n";
    return 0;
}

const tamsel::tool::ToolCommand kImage{"image", kImageUsage, RunImage};

}  // namespace
