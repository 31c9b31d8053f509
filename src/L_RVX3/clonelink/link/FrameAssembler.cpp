#include "link/FrameAssembler.h"

#include "link/Frames.h"

namespace rvx::link {
namespace {

constexpr char kFe = static_cast<char>(kPreamble);
constexpr char kFd = static_cast<char>(kEndOfFrame);

}  // namespace

void FrameAssembler::feed(std::string_view bytes) {
    if (start_ == buffer_.size()) {
        // Nothing waiting: whatever precedes the first FEh is noise.
        const auto fe = bytes.find(kFe);
        if (fe == std::string_view::npos) {
            dropped_.append(bytes);
            return;
        }
        dropped_.append(bytes.substr(0, fe));
        bytes.remove_prefix(fe);
        buffer_.clear();
        start_ = 0;
    }
    buffer_.append(bytes);
    // An unfinished frame that outgrows the buffer cannot be a frame of the
    // link; drop it and look for the next FEh.
    while (buffer_.size() - start_ > kMaxPending && !hasFrame()) {
        const auto next = buffer_.find(kFe, start_ + 1);
        const std::size_t cut = next == Bytes::npos ? buffer_.size() : next;
        dropped_.append(buffer_, start_, cut - start_);
        start_ = cut;
    }
    compact();
}

bool FrameAssembler::hasFrame() const {
    return start_ < buffer_.size() && buffer_.find(kFd, start_) != Bytes::npos;
}

bool FrameAssembler::take(Bytes& frame) {
    if (start_ >= buffer_.size()) return false;
    const auto fd = buffer_.find(kFd, start_);
    if (fd == Bytes::npos) return false;
    frame.assign(buffer_, start_, fd + 1 - start_);
    // The frame goes; whatever lies between it and the next FEh goes too.
    const auto next = buffer_.find(kFe, fd + 1);
    const std::size_t cut = next == Bytes::npos ? buffer_.size() : next;
    dropped_.append(buffer_, fd + 1, cut - fd - 1);
    start_ = cut;
    compact();
    return true;
}

Bytes FrameAssembler::takeDropped() {
    Bytes d;
    d.swap(dropped_);
    return d;
}

void FrameAssembler::clear() {
    buffer_.clear();
    start_ = 0;
    dropped_.clear();
}

void FrameAssembler::compact() {
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 4096 && start_ > buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
}

}  // namespace rvx::link
