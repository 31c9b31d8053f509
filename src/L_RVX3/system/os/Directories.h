// The current directory, the entries of a directory, and the drive table.
//
// The program changes directory only through Directories: the file dialog
// walks directories, the shell starts in the working directory, and ending
// the program puts the start directory back. Failures are error numbers of
// the error table (errnoToError).
//
// There are no drive letters. The drive table holds the places the file
// dialog offers as drives: the file-system root, shown as [-/-], and the
// home directory, shown as [-~-]; selecting one makes it current. Order of
// calls: buildDriveTable() at start-up and again after every shell, then
// selectDrive() with a drive's mark as the file dialog's list gives it.
#pragma once

#include <string>
#include <vector>

namespace rvx {

// One entry of a directory, its modification time in local time.
struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;          // a directory, or a symbolic link to one
    int year = 0, month = 0, day = 0;  // year in full, month and day from 1
    int hour = 0, minute = 0, second = 0;
};

class Directories {
  public:
    virtual ~Directories() = default;
    // The current directory as an absolute path; the error number.
    virtual int currentDirectory(std::string& directory) = 0;
    // Makes directory current (a trailing "/" other than the root's is
    // removed, also from the caller's text); the error number.
    virtual int changeDirectory(std::string& directory) = 0;
    // The user's home directory, or empty when there is none.
    virtual std::string homeDirectory() = 0;
    // Every entry of directory except "." and "..", in no particular order;
    // the error number (entries found before a failure are kept).
    virtual int readEntries(const std::string& directory, std::vector<DirectoryEntry>& entries) = 0;
};

class PosixDirectories : public Directories {
  public:
    int currentDirectory(std::string& directory) override;
    int changeDirectory(std::string& directory) override;
    std::string homeDirectory() override;
    int readEntries(const std::string& directory, std::vector<DirectoryEntry>& entries) override;
};

struct Drive {
    char mark;         // '/' the root, '~' the home directory
    std::string path;  // where selecting it goes
};

struct DriveTable {
    std::vector<Drive> drives;
    const Drive* find(char mark) const;
};

// The root, and the home directory when there is one that is not the root.
DriveTable buildDriveTable(Directories& directories);

// Makes the drive with this mark current; the error number (76 "Path not
// found" for a mark the table does not hold).
int selectDrive(Directories& directories, const DriveTable& table, char mark);

}  // namespace rvx
