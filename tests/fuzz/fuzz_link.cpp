// Any byte stream from the radio, in both directions: frame assembly and
// dispatch must keep the image's size, never change the image while sending,
// and end with a result the dispatcher knows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Model.h"
#include "image/MemoryImage.h"
#include "link/CloneSession.h"
#include "link/FrameAssembler.h"
#include "link/Frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    for (rvx::Address a = tables.first; a <= tables.last; ++a)
        image.setByte(a, static_cast<unsigned char>(a));
    const auto before = image.bytes();

    const bool send = data[0] & 1;
    // Echo mode: what the PC sends comes back (perhaps damaged by the input),
    // so the fuzzer reaches the later blocks; otherwise the input is the line.
    const bool echo = data[0] & 2;
    rvx::link::CloneSession session(send ? rvx::link::kSend : rvx::link::kReceive,
                                    std::string("\x15\x41\x00\x01", 4), tables, image);
    rvx::link::FrameAssembler line;
    std::size_t pos = 1;
    if (echo) line.feed(session.firstFrame());
    int passes = 0;
    while (session.running() && passes++ < 5000) {
        if (pos < size) {
            // A piece of the input: its length from one byte, then the bytes.
            const std::size_t n = std::min<std::size_t>(data[pos] % 64, size - pos - 1);
            line.feed(std::string(reinterpret_cast<const char*>(data + pos + 1), n));
            pos += n + 1;
        } else if (!echo && !line.hasFrame()) {
            session.timedOut();
            break;
        }
        rvx::Bytes frame;
        if (!line.take(frame)) {
            if (pos >= size && !line.hasFrame()) {
                session.timedOut();
                break;
            }
            continue;
        }
        const rvx::link::Reaction r = session.dispatch(frame);
        if (echo && !r.send.empty()) {
            rvx::Bytes back = r.send;
            if (pos < size && data[pos] < 8) {
                char& c = back[data[pos] % back.size()];
                c = static_cast<char>(c ^ (1 << data[pos]));
            }
            line.feed(back);
        }
    }
    if (image.size() != 880) std::abort();
    if (send && image.bytes() != before) std::abort();
    const int result = session.result();
    if (result != 0 && result != 1 && result != 77) std::abort();
    if (session.blockCounter() > tables.blockCount() + 1) std::abort();
    return 0;
}
