// kt4820-radio --demo: the program's full screen on this simulated radio, in
// one command, installed or from a build tree.
//
// The radio holds the sample plan (Sample.RVX, found as the default images
// are: beside the executable or in share/kt4820/), its line behind a link in
// a directory of its own under TMPDIR (else /tmp), and runs the kt4820 that
// lies beside its own executable as its child: on the same terminal, in the
// same directory and process group, with Port #1 set to the link in the
// child's environment alone (KT4820_COM1; no configuration is written). The
// radio serves the line until the child ends; a signal that asks the radio
// to end is passed on to the child, which gives the terminal back and ends.
// Then the link and its directory go, and the demo names the files the
// program saved in the directory it ran in.
//
// Order: prepare() (before the line is opened), start() once the link is
// there, ended() whenever the radio wakes, passOn() for a signal, and
// savedFiles() at the end; the destructor removes what prepare() made.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace radiosim {

class DemoRun {
  public:
    DemoRun() = default;
    ~DemoRun();
    DemoRun(const DemoRun&) = delete;
    DemoRun& operator=(const DemoRun&) = delete;

    // Finds kt4820 in programDir and makes the link's directory; false with
    // the reason in words.
    bool prepare(const std::string& programDir, std::string& reason);
    // Where the radio puts the link to its line.
    std::string linkPath() const { return dir_ + "/radio"; }
    // Starts kt4820 with args and Port #1 on the link; false with the reason.
    bool start(const std::vector<std::string>& args, std::string& reason);
    // Passes the signal on to the program while it runs.
    void passOn(int sig) const;
    // Whether the program has ended (looked at without waiting).
    bool ended();
    // The program's exit status (128 + N when signal N ended it).
    int exitStatus() const;
    // The start directory, and the names of the files in it that changed
    // since the program started, sorted.
    const std::string& startDirectory() const { return startDir_; }
    std::vector<std::string> savedFiles() const;

  private:
    std::string program_;   // the kt4820 beside the radio
    std::string dir_;       // the link's directory (empty: none made)
    std::string startDir_;  // where the program runs
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;  // the wait status, once ended
};

}  // namespace radiosim
