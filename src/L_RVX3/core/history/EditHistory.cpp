/*
 * Keeps edits as before and after images; next_ divides the steps that undo() walks back through
 * from those that redo() can repeat.
 */
#include "history/EditHistory.h"

namespace rvx {

void EditHistory::begin(const MemoryImage& image) {
    steps_.clear();
    next_ = 0;
    markClean(image);
}

void EditHistory::record(const MemoryImage& before, const MemoryImage& after, EditPlace place) {
    if (before.bytes() == after.bytes()) return;
    // A new edit drops the undone steps, leaving nothing to redo.
    steps_.resize(next_);
    steps_.push_back({before, after, place});
    if (steps_.size() > depth_) steps_.pop_front();
    next_ = steps_.size();
}

const EditStep* EditHistory::undo() {
    if (next_ == 0) return nullptr;
    return &steps_[--next_];
}

const EditStep* EditHistory::redo() {
    if (next_ == steps_.size()) return nullptr;
    return &steps_[next_++];
}

}  // namespace rvx
