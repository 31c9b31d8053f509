// One clone transfer as a state machine: what the PC does with each frame it
// takes from the line, with no I/O of its own.
//
// The transfer loop (CloneTransfer.h) sends firstFrame(), then, pass by pass,
// reports a key (keyPressed), a time-out (timedOut), a port failure (failed)
// and at most one received frame (dispatch); dispatch answers what to do
// next: pause, show a status text, send a frame. The session keeps the last
// frame sent (for the echo check), the block counter and the outcome.
//
// Dispatch looks for four-byte keys in a fixed order; the first key found
// anywhere in the frame picks the handler, and the frame is cut to begin at
// the key's address pair:
//   FE EE EF E2  echo of the receive request     echo check, block 1 next
//   FE EE EF E3  echo of the send announcement   echo check, send block 1
//   FE EE EF E4  echo of a data frame we sent    echo check, send the next
//   FE EF EE E4  data frame from the radio       store the block
//   FE EE EF E5  echo of our end of data         echo check, completed
//   FE EF EE E5  end of data from the radio      completed (receive only)
// Anything else, and every check that does not pass, fails the transfer.
//
// Every step of a pass runs even when an earlier one decided the outcome; a
// later decision replaces an earlier one, so an end of data taken in the pass
// in which Esc was read still completes the receive.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "image/MemoryImage.h"
#include "link/Frames.h"
#include "link/LinkKeys.h"

namespace rvx::link {

enum class Outcome { Running, Completed, Aborted, Failed };

// What the transfer loop does after a frame, in this order.
struct Reaction {
    int pauseMs = 0;     // pause first
    std::string status;  // then show this on the status line, when not empty
    Bytes send;          // then send this frame, when not empty
};

class CloneSession {
  public:
    // direction: kReceive or kSend; identity: the four radio-identity bytes.
    CloneSession(Direction direction, std::string_view identity, const ImageTables& tables,
                 MemoryImage& image);

    // The device the transfer uses, named in every cause for the user, and
    // what to do when nothing answers there (where the program chose the
    // device itself: "set KT4820_COM1 if the cable is on another device").
    void useDevice(std::string device, std::string otherDeviceAdvice) {
        device_ = std::move(device);
        otherDeviceAdvice_ = std::move(otherDeviceAdvice);
    }

    // The request or announcement that opens the transfer; it is the last
    // frame sent from the start.
    const Bytes& firstFrame() const { return firstFrame_; }

    // A key the user pressed: Esc aborts a receive; every other key is
    // ignored. Gives, for a key that asks for what the transfer will not do
    // (Ctrl+C, which would end the program, and Esc during a send), why it
    // goes on, in a line for the status line; otherwise nothing.
    std::string keyPressed(Key key);
    // No complete frame came in time.
    void timedOut();
    // Anything else that ends the transfer (a port error, a signal); the
    // cause for the trace, and for the user when that differs.
    void failed(std::string cause, std::string userCause = {});
    // One frame taken from the line (FEh through FDh).
    Reaction dispatch(const Bytes& frame);

    Outcome outcome() const { return outcome_; }
    bool running() const { return outcome_ == Outcome::Running; }
    // 0 completed, 1 aborted, 77 failed (and 77 while running).
    int result() const;
    // Why the outcome is what it is, in words for the trace.
    const std::string& cause() const { return cause_; }
    // Why a transfer failed, in words a user can act on.
    const std::string& userCause() const { return userCause_; }
    int blockCounter() const { return blockCounter_; }
    const Bytes& lastFrameSent() const { return lastSent_; }
    // Whether the next frame due is the echo of lastFrameSent(): all through
    // a send, and in a receive until the request's echo came.
    bool echoDue() const { return direction_ == kSend || blockCounter_ == 0; }

  private:
    void decide(Outcome o, std::string cause, std::string userCause = {});
    bool echoCheck(std::string_view cut);
    Reaction sendNext(std::string_view cut);
    Reaction storeBlock(std::string_view cut);
    bool readRecord(std::string_view cut, Bytes& record);
    bool recordFitsBlock(const Bytes& record);
    int blocksDone() const;
    // " on /dev/ttyUSB0", or nothing while no device is known.
    std::string onDevice() const { return device_.empty() ? std::string() : " on " + device_; }
    std::string damaged(const char* what) const;
    std::string garbledEcho() const;
    std::string noEcho() const;
    std::string wrongDirection() const;

    Direction direction_;
    const ImageTables& tables_;
    MemoryImage& image_;
    Bytes firstFrame_;
    Bytes lastSent_;
    int blockCounter_ = 0;
    Outcome outcome_ = Outcome::Running;
    std::string cause_;
    std::string userCause_;
    std::string device_, otherDeviceAdvice_;
};

}  // namespace rvx::link
