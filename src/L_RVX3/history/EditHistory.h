// The edit history: undo and redo of changes to the memory image, and whether
// the image differs from the one last loaded, saved or moved over the link.
//
// Each step keeps the whole image before and after it (880 bytes each, so a
// thousand steps are small) and the place it was made, for the cursor to go
// back to. A new step drops the steps that were undone; beyond the depth the
// oldest step is dropped.
//
// Order of calls: begin() with the image as it was loaded (a new history);
// record() after each change; undo() or redo(), then the caller puts the
// step's image in place; markClean() after a save or a transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "image/MemoryImage.h"

namespace rvx {

// Where a step was made: a table code, a row index from 0 and a field from 1
// (the history does not read them).
struct EditPlace {
    int table = 0;
    int fieldIndex = 0;  // the cell's place in its row, from 1
    int row = 0;         // from 0
};

struct EditStep {
    MemoryImage before;
    MemoryImage after;
    EditPlace place;
};

class EditHistory {
  public:
    static constexpr std::size_t kDefaultDepth = 1000;
    explicit EditHistory(std::size_t depth = kDefaultDepth) : depth_(depth) {}

    // A new history, the image as its clean state.
    void begin(const MemoryImage& image);
    // The image as it is now counts as saved.
    void markClean(const MemoryImage& image) { clean_ = image.bytes(); }
    // The image counts as changed until it is saved (a load that kept part
    // of the image from before: a save would write something new).
    void markChanged() { clean_.clear(); }
    // True when the image differs from the clean state.
    bool modified(const MemoryImage& image) const { return image.bytes() != clean_; }

    // One step from before to after; nothing when they are equal.
    void record(const MemoryImage& before, const MemoryImage& after, EditPlace place);

    // The step to take back (put its before in place), or null.
    const EditStep* undo();
    // The step to make again (put its after in place), or null.
    const EditStep* redo();
    std::size_t undoable() const { return next_; }
    std::size_t redoable() const { return steps_.size() - next_; }

  private:
    std::size_t depth_;
    std::deque<EditStep> steps_;
    std::size_t next_ = 0;  // steps_[0, next_) are done, the rest undone
    std::vector<std::uint8_t> clean_;
};

}  // namespace rvx
