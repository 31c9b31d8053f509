#include "Airports.h"

#include <array>

#include "Cells.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {

std::string channelComment(std::string_view channel) {
    if (channel.size() < static_cast<std::size_t>(map::kChannelSize)) return {};
    const auto mode = static_cast<unsigned char>(channel[map::ch::kMode]);
    if (mode & (1u << map::ch::kWxBit)) return {};
    std::array<unsigned char, map::ch::kCommentLength> six{};
    for (std::size_t i = 0; i < six.size(); ++i)
        six[i] = static_cast<unsigned char>(channel[map::ch::kComment + i]);
    std::string text = commentText(six, (mode & (1u << map::ch::kSeparatorBit)) != 0);
    return text == "[BLANK]" ? std::string() : text;
}

std::string commentAirport(std::string_view comment) {
    return std::string(rvx::trimTrailingBlanks(comment.substr(0, 3)));
}

std::string channelAirport(const rvx::MemoryImage& image, int n) {
    return commentAirport(channelComment(image.read(map::channel(n), map::kChannelSize)));
}

}  // namespace radio
