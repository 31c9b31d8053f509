// Several radios at once, the parts without a radio: the report and the
// names clone files take from ports, the ports --port names looked up (USB
// adapters, Port #1 and #2, the same device twice), the progress lines,
// and the runner that gives each job its thread and its keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "cli/fleet/FleetPorts.h"
#include "cli/fleet/FleetProgress.h"
#include "cli/fleet/FleetReport.h"
#include "cli/fleet/FleetRunner.h"
#include "console/Keys.h"

namespace {

using kt::cli::FleetResult;
using kt::cli::FleetRow;

// The three rows cover what the two forms do differently. An empty device or cause shows as "-" in
// the table but stays an empty field in the CSV, and a cause holding a comma is quoted in the CSV
// alone.
TEST(FleetReport, OneAlignedRowPerRadioAndTheSameAsCsv) {
    // The zone is spelled out as a rule, one hour ahead of UTC and two in summer, so the expected
    // times hold on any machine. tzset makes the C library take up the changed TZ.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::int64_t may1 = 1714565002;  // 2024-05-01 12:03:22 UTC
    const std::vector<FleetRow> rows = {
        {"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "/dev/ttyUSB0", FleetResult::Verified, 22.04,
         "", "plan.RVX", may1},
        {"/dev/ttyUSB1", "/dev/ttyUSB1", FleetResult::Failed, 2.1,
         "CLONE error: no answer from the radio on /dev/ttyUSB1 in 2 s: is it in clone mode, is "
         "the cable in?",
         "plan.RVX", may1 + 3},
        {"/dev/ttyUSB7", "", FleetResult::Failed, 0, "channel 3 FREQUENCY: 118.075 -> 118.175", "",
         0},
    };
    // The PORT and DEVICE columns are as wide as their longest value plus two spaces, and seconds
    // are rounded to one decimal, so 22.04 shows as 22.0.
    EXPECT_EQ(kt::cli::reportTable(rows),
              "PORT                                      DEVICE        RESULT    SECONDS  CAUSE\n"
              "/dev/serial/by-id/usb-FTDI_A1-if00-port0  /dev/ttyUSB0  verified  22.0     -\n"
              "/dev/ttyUSB1                              /dev/ttyUSB1  failed    2.1      CLONE "
              "error: no answer from the radio on /dev/ttyUSB1 in 2 s: is it in clone mode, is the "
              "cable in?\n"
              "/dev/ttyUSB7                              -             failed    0.0      channel "
              "3 FREQUENCY: 118.075 -> 118.175\n");
    // The columns as they were, then the file and the time.
    EXPECT_EQ(kt::cli::reportCsv(rows),
              "port,device,result,seconds,cause,file,time\r\n"
              "/dev/serial/by-id/usb-FTDI_A1-if00-port0,/dev/ttyUSB0,verified,22.0,,plan.RVX,"
              "2024-05-01T14:03:22+02:00\r\n"
              "/dev/ttyUSB1,/dev/ttyUSB1,failed,2.1,\"CLONE error: no answer from the radio on "
              "/dev/ttyUSB1 in 2 s: is it in clone mode, is the cable in?\",plan.RVX,"
              "2024-05-01T14:03:25+02:00\r\n"
              "/dev/ttyUSB7,,failed,0.0,channel 3 FREQUENCY: 118.075 -> 118.175,,\r\n");
    // 1704110400 is noon UTC on 1 January. The offset must come from the date converted, so winter
    // gives +01:00 where the May rows gave +02:00.
    EXPECT_EQ(kt::cli::isoLocalTime(1704110400), "2024-01-01T13:00:00+01:00");
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(kt::cli::isoLocalTime(1704110400), "2024-01-01T12:00:00+00:00");
    // The zone belongs to the whole process, so it is put back to the default for the tests that
    // run after this one.
    unsetenv("TZ");
    tzset();
    for (FleetResult r :
         {FleetResult::Written, FleetResult::Verified, FleetResult::Read, FleetResult::Failed})
        EXPECT_NE(kt::cli::reportTable({{"p", "d", r, 1, "", "", 0}}).find(kt::cli::resultName(r)),
                  std::string::npos);
}

// A radio left written in part: how to write it again, as words the shell
// takes whole.
TEST(FleetReport, WriteAgainAdviceIsACommandTheShellTakes) {
    EXPECT_EQ(kt::cli::writeAgainAdvice("plan.RVX", "/dev/ttyUSB2", ""),
              "written in part: write it again, kt4820 --write plan.RVX --port /dev/ttyUSB2");
    EXPECT_EQ(
        kt::cli::writeAgainAdvice("my plan.RVX", "/dev/serial/by-id/usb-FTDI_A1-if00", "/V40"),
        "written in part: write it again, kt4820 --write 'my plan.RVX' --port "
        "/dev/serial/by-id/usb-FTDI_A1-if00 /V40");
    // Nothing can be escaped inside single quotes, so the apostrophe is written by closing the
    // quotes, adding \' and opening them again: it's.RVX becomes 'it'\''s.RVX'.
    EXPECT_EQ(kt::cli::writeAgainAdvice("it's.RVX", "/dev/pts/3", ""),
              "written in part: write it again, kt4820 --write 'it'\\''s.RVX' --port /dev/pts/3");
}

// A by-id name wins over the path. Otherwise /dev/ is cut off and a slash left over becomes "-",
// while a path elsewhere keeps its last part. Characters outside the plain set become "_", one for
// each byte, so é gives two. A leading dot or dash is replaced as well, and a path with nothing
// after its last slash is called "port".
TEST(FleetReport, PortNamesAreSafeFileNames) {
    const struct {
        const char* port;
        const char* byId;
        const char* name;
    } cases[] = {
        {"/dev/ttyUSB0", "usb-FTDI_FT232R_USB_UART_A10KZ9XX-if00-port0",
         "usb-FTDI_FT232R_USB_UART_A10KZ9XX-if00-port0"},
        {"/dev/serial/by-id/usb-Prolific_1-port0", "usb-Prolific_1-port0", "usb-Prolific_1-port0"},
        {"/dev/ttyUSB0", "", "ttyUSB0"},
        {"/dev/pts/3", "", "pts-3"},
        {"/dev/cu.usbserial-A1", "", "cu.usbserial-A1"},
        {"/tmp/rack/radio 1", "", "radio_1"},
        {"radio", "", "radio"},
        {"/tmp/x/..", "", "_."},
        {"/dev/tty:a*?\\\"", "", "tty_a____"},
        {"/dev/.hidden", "", "_hidden"},
        {"/tmp/-rf", "", "_rf"},
        {"/tmp/rack/", "", "port"},
        {"/dev/ttyé", "", "tty__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kt::cli::portName(c.port, c.byId), c.name) << c.port << " " << c.byId;
    // The name is cut to 100 characters, so a long path still leaves room for whatever is added to
    // make a file name.
    EXPECT_EQ(kt::cli::portName("/tmp/" + std::string(300, 'r'), "").size(), 100u);
}

// A system of three USB adapters (one busy) and two built-in ports, where
// the by-id links lead to their adapters.
struct FakeSystem {
    // The second adapter has no by-id name, so a port made from it has to fall back on its device
    // path.
    std::vector<rvx::SerialDeviceInfo> devices = {
        {"/dev/ttyUSB0", "usb-FTDI_A1-if00-port0", "FT232R", "A1", 0x0403, 0x6001, true},
        {"/dev/ttyUSB1", "", "CH340", "", 0x1a86, 0x7523, true},
        {"/dev/ttyS0", "", "", "", -1, -1, false},
    };
    // A path that is not a key here stands for itself, see real().
    std::map<std::string, std::string> links = {
        {"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "/dev/ttyUSB0"}};
    // What every port number but 1 leads to. A test empties it to play a port with no device.
    std::string port2 = "/dev/ttyS0";
    int usbLookups = 0;

    std::string real(const std::string& p) const {
        const auto at = links.find(p);
        return at == links.end() ? p : at->second;
    }
    // The functions hold a pointer to this object, so it must outlive the lookup. They read the
    // fields when called, so a change made after lookup() still counts.
    kt::cli::PortLookup lookup() {
        kt::cli::PortLookup l;
        l.usbAdapters = [this] {
            ++usbLookups;
            kt::UsbAdapters a;
            // This needs at least two entries in devices, so usb must not be looked up on a system
            // whose devices were cleared.
            a.usable = {devices[0], devices[1]};
            a.skipped = {"/dev/ttyUSB2: busy: used by PID 12 (picocom)"};
            return a;
        };
        l.portDevice = [this](int n) { return n == 1 ? std::string("/dev/ttyUSB1") : port2; };
        l.devices = [this] { return devices; };
        l.deviceFile = [this](const std::string& p) { return real(p); };
        // Both sides are resolved first, which is how a by-id link and its /dev/ttyUSB0 come out
        // as one device.
        l.same = [this](const std::string& a, const std::string& b) { return real(a) == real(b); };
        return l;
    }
};

// The order is port, device, name, open. As strings in one vector, a mismatch prints all four at
// once.
std::vector<std::string> fields(const kt::cli::FleetPort& p) {
    return {p.port, p.device, p.name, p.open};
}

// The word is taken in capitals too. The adapters stand where usb was named, in the order they
// were listed, ahead of /dev/ttyS0. A by-id name serves for the port and the file name, while the
// line is opened by its plain device path.
TEST(FleetPorts, UsbIsEveryUsableAdapterByItsByIdNameAndTheOthersAreSaid) {
    FakeSystem system;
    const kt::cli::FleetPorts r = kt::cli::fleetPorts({"USB", "/dev/ttyS0"}, system.lookup());
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.ports.size(), 3u);
    EXPECT_EQ(fields(r.ports[0]),
              (std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "/dev/ttyUSB0",
                                        "usb-FTDI_A1-if00-port0", "/dev/ttyUSB0"}));
    EXPECT_EQ(fields(r.ports[1]), (std::vector<std::string>{"/dev/ttyUSB1", "/dev/ttyUSB1",
                                                            "ttyUSB1", "/dev/ttyUSB1"}));
    EXPECT_EQ(fields(r.ports[2]),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS0", "ttyS0", "/dev/ttyS0"}));
    EXPECT_EQ(r.warnings,
              std::vector<std::string>{"skipped /dev/ttyUSB2: busy: used by PID 12 (picocom)"});
}

// Status 2 goes with a command line that contradicts itself or asks for too much, status 1 with a
// device that is not there. Two equal names give "named twice", two different names for one device
// give "the same device".
TEST(FleetPorts, RefusedBeforeAnyLineOpens) {
    FakeSystem system;
    const struct {
        std::vector<std::string> named;
        const char* error;
        int status;
    } cases[] = {
        {{"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "/dev/ttyUSB0"},
         "--port /dev/serial/by-id/usb-FTDI_A1-if00-port0 and --port /dev/ttyUSB0 are the same "
         "device",
         2},
        // usb holds the adapter named besides.
        {{"/dev/ttyUSB1", "usb"}, "--port /dev/ttyUSB1 is named twice", 2},
        {{"/dev/ttyS0", "/dev/ttyS0"}, "--port /dev/ttyS0 is named twice", 2},
        {{"2", "/dev/ttyS0"}, "--port Port #2 and --port /dev/ttyS0 are the same device", 2},
    };
    for (const auto& c : cases) {
        const kt::cli::FleetPorts r = kt::cli::fleetPorts(c.named, system.lookup());
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.status, c.status) << c.error;
    }

    system.devices.clear();
    system.links.clear();
    // A second system is used because the first has just lost the entries its own usbAdapters
    // reads. Only that one function is replaced, by one that finds nothing.
    FakeSystem none;
    kt::cli::PortLookup nothing = none.lookup();
    nothing.usbAdapters = [] { return kt::UsbAdapters{}; };
    kt::cli::FleetPorts r = kt::cli::fleetPorts({"usb"}, nothing);
    EXPECT_EQ(r.error,
              "--port usb: no usable USB serial adapter (kt4820 --ports lists the devices)");
    EXPECT_EQ(r.status, 1);

    // Port 1 still resolves, so the error has to name the port that does not.
    system.port2.clear();
    r = kt::cli::fleetPorts({"1", "2"}, system.lookup());
    EXPECT_EQ(r.error, "no serial device for Port #2 (set KT4820_COM2 to the device)");
    EXPECT_EQ(r.status, 1);

    std::vector<std::string> many;
    // The loop runs up to and including mostRadios(), which makes one name too many. The names all
    // differ, so no duplicate can be the reason for the refusal.
    for (int i = 0; i <= kt::cli::mostRadios(); ++i)
        many.push_back("/dev/ttyX" + std::to_string(i));
    r = kt::cli::fleetPorts(many, system.lookup());
    EXPECT_EQ(r.error, std::to_string(many.size()) + " radios: at most " +
                           std::to_string(kt::cli::mostRadios()) + " at once");
    EXPECT_EQ(r.status, 2);
}

TEST(FleetPorts, NumberedPortsAndNoneAtAll) {
    FakeSystem system;
    // With no port named, Port #1 is used. It keeps that label as its port, while the file name
    // comes from the device behind it.
    kt::cli::FleetPorts r = kt::cli::fleetPorts({}, system.lookup());
    ASSERT_EQ(r.ports.size(), 1u);
    EXPECT_EQ(fields(r.ports[0]),
              (std::vector<std::string>{"Port #1", "/dev/ttyUSB1", "ttyUSB1", "/dev/ttyUSB1"}));
    r = kt::cli::fleetPorts({"2", "/dev/serial/by-id/usb-FTDI_A1-if00-port0"}, system.lookup());
    ASSERT_EQ(r.ports.size(), 2u);
    EXPECT_EQ(r.ports[0].name, "ttyS0");
    EXPECT_EQ(r.ports[1].name, "usb-FTDI_A1-if00-port0");
    EXPECT_EQ(system.usbLookups, 0) << "the adapters are listed for usb alone";
}

using kt::cli::FleetProgress;
using kt::cli::Progress;

TEST(FleetProgress, OnATerminalOneLineARadioRedrawnInPlace) {
    // The bar has 20 cells for 880 bytes: 396 bytes are 45% and fill 9 of them. The third value of
    // a state marks a radio still waiting, which is shown in place of its phase.
    FleetProgress p(Progress::kBar, {"/dev/ttyUSB0", "/dev/ttyUSB10"}, 880, 80);
    const std::string first = p.update({{"writing", 396}, {"writing", 0, true}});
    EXPECT_EQ(first,
              "\r/dev/ttyUSB0  [#########           ]  45%  writing\x1b[K\n"
              "\r/dev/ttyUSB10 [                    ]   0%  waiting\x1b[K\n");
    // The second drawing first moves the cursor up two lines, one for each radio. 96 of 880 bytes
    // are 10.9%, rounded down to 10% and two cells.
    const std::string again =
        p.update({{"written", 880, false, true}, {"failed", 96, false, true}});
    EXPECT_EQ(again,
              "\x1b[2A"
              "\r/dev/ttyUSB0  [####################] 100%  written\x1b[K\n"
              "\r/dev/ttyUSB10 [##                  ]  10%  failed\x1b[K\n");
    // After a message below the block, the block is drawn anew beneath it.
    EXPECT_EQ(p.finish(), "");
    // A result of 0 from rfind with position 0 means the text starts with the port, so no cursor
    // movement comes before it.
    EXPECT_EQ(p.update({{"written", 880}, {"failed", 96}}).rfind("\r/dev/ttyUSB0", 0), 0u);

    // A long port keeps its end, and the line fits the terminal.
    const std::string port = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KZ9XX-if00-port0";
    // At width 60 the line takes 59 columns: 22 for the bar with its brackets, 17 for the spaces,
    // percentage and phase, and 20 left for the port, which are three dots and its last 17
    // characters.
    FleetProgress narrow(Progress::kBar, {port}, 880, 60);
    const std::string line = narrow.update({{"verifying", 440}});
    EXPECT_EQ(line, "\r...0KZ9XX-if00-port0 [##########          ]  50%  verifying\x1b[K\n");
    // The carriage return, the erase sequence and the newline take no column, so they are
    // subtracted.
    EXPECT_EQ(line.size() - std::string("\r\x1b[K\n").size(), 59u);
}

TEST(FleetProgress, ElsewhereALineARadioEach10PercentAndNothingWhenQuiet) {
    FleetProgress p(Progress::kLines, {"r1", "r2"}, 880, 80);
    EXPECT_EQ(p.update({{"writing", 0, true}, {"writing", 96}}),
              "kt4820: r1: waiting for the line to be quiet\n"
              "kt4820: r2: writing: 10% (96 of 880 bytes)\n");
    // r1 jumps from 0 to 20%, so both steps are printed, each with the present count of 176. r2
    // had already said 10% and only adds 20%.
    EXPECT_EQ(p.update({{"writing", 176}, {"writing", 176}}),
              "kt4820: r1: writing: 10% (176 of 880 bytes)\n"
              "kt4820: r1: writing: 20% (176 of 880 bytes)\n"
              "kt4820: r2: writing: 20% (176 of 880 bytes)\n");
    // Steps passed between two looks are said all the same: a phase that gave
    // way to the next had completed, a radio that ended says where it stopped.
    // A new phase counts from 0 again; a radio that has ended says no more.
    std::string steps;
    // r1 had reached 20% when its phase changed, so 30 to 100% are still owed, with the full 880
    // bytes as the count.
    for (int step = 30; step <= 100; step += 10)
        steps += "kt4820: r1: writing: " + std::to_string(step) + "% (880 of 880 bytes)\n";
    // 352 bytes are 40%. The steps r2 still owes carry the phase it was in, not the word failed.
    EXPECT_EQ(p.update({{"verifying", 96}, {"failed", 352, false, true}}),
              steps +
                  "kt4820: r1: verifying: 10% (96 of 880 bytes)\n"
                  "kt4820: r2: writing: 30% (352 of 880 bytes)\n"
                  "kt4820: r2: writing: 40% (352 of 880 bytes)\n");
    EXPECT_EQ(p.update({{"verifying", 96}, {"failed", 352, false, true}}), "");
    FleetProgress quiet(Progress::kQuiet, {"r1"}, 880, 80);
    EXPECT_EQ(quiet.update({{"writing", 880}}) + quiet.finish(), "");
}

// Whether this thread blocks sig.
bool blocked(int sig) {
    // With a null new set, pthread_sigmask changes nothing and only fills in the present mask.
    sigset_t set;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &set);
    return sigismember(&set, sig) == 1;
}

TEST(FleetRunner, EachJobOnAThreadOfItsOwnTakesTheKeysPostedToIt) {
    constexpr std::size_t kJobs = 4;
    std::atomic<int> started{0}, escapes{0}, signalsBlocked{0};
    // These are declared before the runner, so they outlive the threads that write to them. They
    // start as Other, so a None at the end shows that the job really asked a second time.
    std::vector<rvx::link::Key> second(kJobs, rvx::link::Key::Other);
    {
        kt::cli::FleetRunner runner(
            kJobs, [&](std::size_t i, rvx::link::KeySource& keys, kt::cli::FleetRunner& r) {
                if (blocked(SIGINT) && blocked(SIGTERM) && blocked(SIGHUP)) ++signalsBlocked;
                ++started;
                // The count goes up before the watcher is woken, so that it finds the new value
                // when it looks.
                r.changed();
                // As a transfer waits: on the keyboard's descriptor.
                pollfd p{keys.pollFd(), POLLIN, 0};
                // The time limit turns a lost key into a failure instead of a hang. The assertion
                // leaves only this job, so the count of escapes comes out short as well.
                ASSERT_EQ(::poll(&p, 1, 10000), 1);
                if (keys.takeKey() == rvx::link::Key::Esc) ++escapes;
                second[i] = keys.takeKey();
            });
        // The watcher wakes for the jobs' changes, and posts once all wait.
        while (started < static_cast<int>(kJobs)) runner.wait(-1, 10000);
        // A job counts itself before it polls, so a key can arrive first. It must then still be
        // there to make the descriptor readable.
        for (std::size_t i = 0; i < kJobs; ++i) runner.post(i, rvx::link::Key::Esc);
        while (!runner.ended()) runner.wait(-1, 10000);
    }
    EXPECT_EQ(escapes, static_cast<int>(kJobs));
    EXPECT_EQ(second, std::vector<rvx::link::Key>(kJobs, rvx::link::Key::None))
        << "one key posted, one key taken";
    EXPECT_EQ(signalsBlocked, static_cast<int>(kJobs)) << "the signals go to the watcher";
    // Threads inherit the mask of the thread that starts them, so blocking signals for the jobs
    // must not stay behind in this thread.
    EXPECT_FALSE(blocked(SIGINT)) << "the watcher's own mask is as it was";
}

TEST(FleetRunner, TheWatcherWakesForAnotherDescriptor) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::atomic<bool> release{false};
    {
        kt::cli::FleetRunner runner(
            1, [&](std::size_t, rvx::link::KeySource& keys, kt::cli::FleetRunner&) {
                // poll can also return because its time ran out, so the job goes round again until
                // the key is really Terminate.
                for (;;) {
                    pollfd p{keys.pollFd(), POLLIN, 0};
                    ::poll(&p, 1, 10000);
                    if (keys.takeKey() == rvx::link::Key::Terminate) break;
                }
                release = true;
            });
        ASSERT_EQ(::write(fds[1], "x", 1), 1);
        // The job never calls changed(), so the byte in the pipe is what wakes the watcher, with
        // the job still running.
        EXPECT_TRUE(runner.wait(fds[0], 10000));
        EXPECT_FALSE(runner.ended());
        // The byte is never read, so fds[0] stays readable. The waits that follow pass -1 so that
        // they do not return at once because of it.
        runner.post(0, rvx::link::Key::Terminate);
        while (!runner.ended()) runner.wait(-1, 10000);
    }
    EXPECT_TRUE(release);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
