// What a fatal signal must not leave behind. A signal that ends the program
// (SIGQUIT, SIGSEGV, a stray SIGUSR1, ...) runs no destructor, so what the
// program holds only while it works, the serial device's lock file and the
// port's settings and exclusive use, is named here while it lasts, and the
// fatal-signal handlers put it right before the program ends.
#pragma once

#include <termios.h>

#include <string>

namespace rvx {

// Names the file a fatal signal removes (one at a time: the last one named);
// an empty path names none.
void removeOnFatalSignal(const std::string& path);

// Names the open serial port whose settings a fatal signal puts back (and
// whose exclusive use it ends); fd -1 names none.
void restoreOnFatalSignal(int fd, const termios& settings);

// Removes the named file and puts the port back; safe in a signal handler.
void fatalSignalCleanup();

// Sets handler, once (SA_RESETHAND), for every signal that ends the program
// by default and can be caught, SIGTERM, SIGHUP and SIGINT aside; the handler
// must end the program as the signal would have (reset it and raise it).
void installFatalSignalHandler(void (*handler)(int));

// For a program without a full screen (whose terminal handlers do this
// too): every signal that ends the program by default and can be caught
// removes the file first and then ends the program as it would have.
void installFatalSignalCleanup();

}  // namespace rvx
