// Feeds arbitrary bytes to the receive framer, cut into reads of a size that the first byte chooses.
#include "net/PacketIO.h"
#include "net/RecvFramer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = data[0] % 64 + 1;
    const qel::ByteSpan stream(data + 1, size - 1);
    qel::RecvFramer framer;
    qel::Bytes message;
    for (size_t at = 0; at < stream.size(); at += piece) {
        framer.Add(stream.subspan(at, std::min(piece, stream.size() - at)));
        while (framer.TryPop(message)) {
            // Whatever comes out is one whole, plain message that says its own size.
            if (message.size() < 8 || message.size() > 3072 || qel::PacketIO::ReadSize(message) != message.size() ||
                qel::PacketIO::ReadType(message) == 170)
                std::abort();
        }
        // The backlog stays bounded by what arrived plus a few unpacked messages.
        if (framer.Held() > stream.size() + (qel::RecvFramer::MaxNesting + 1) * 3072)
            std::abort();
    }
    return 0;
}
