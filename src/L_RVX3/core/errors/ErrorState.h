// The error table and the error state.
//
// Failures travel as numbers, never as exceptions that leave an operation.
// An operation that does file, directory, device, serial or printer work
// clears the error number when it begins, lets each failing step store its
// number and go on, tests the number where it matters and answers it; the
// number also stays here, and the next status-line refresh shows "ERROR: "
// and the table's message until the next key press.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvx {

// Error numbers the program raises itself, and the platform's that it uses.
namespace err {
inline constexpr int kCloneTerminated = 1;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kInternal = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kCloneError = 77;
inline constexpr int kIllegalFormat = 78;
inline constexpr int kIllegalData = 79;
}  // namespace err

// The 80 messages, indexed by error number (entry 0 and unlisted ones empty),
// built from the built-in list when the program starts.
class ErrorTable {
  public:
    ErrorTable();
    // The message of number n; empty for an unlisted number or one out of range.
    std::string_view message(int n) const;
    // The message of number n, or "error N" for an unlisted one: how a
    // command line says a file's error.
    std::string words(int n) const;
    // The status-line text for a number: "ERROR: " and the message, or, above
    // the table's last entry, "ERROR: " and the number itself.
    std::string statusText(int n) const;
    static constexpr int kLast = 79;

  private:
    std::vector<std::string> messages_;
};

// The shared error number and the number whose message the status line shows.
// A detail (the file's name, the cause of a link failure, in words) may go
// with the number: the status line shows it after the message.
class ErrorState {
  public:
    void clear() {
        number_ = 0;
        detail_.clear();
    }
    void set(int number) { number_ = number; }
    void setDetail(std::string detail) { detail_ = std::move(detail); }
    const std::string& detail() const { return detail_; }
    // Stores the failure of a trapped step; a step that succeeded (0) leaves
    // the number as it was, and a later failure replaces an earlier one.
    void trap(int number) {
        if (number != 0) number_ = number;
    }
    int number() const { return number_; }
    int shown() const { return shown_; }
    void setShown(int n) { shown_ = n; }

  private:
    int number_ = 0;
    int shown_ = 0;
    std::string detail_;
};

}  // namespace rvx
