/*
 * Turns a zlib copy into an installed file by way of a staging file that is renamed over the old
 * copy at the end. Install chooses between two routes: small files go through Inflate and are
 * checked in memory before anything is written, while larger ones go through InflateFileTo, which
 * counts and checksums each block as it writes. Both routes drive the same decoder, which has to
 * be fed again whenever it runs out of input. A mismatch or an exception comes back from Install
 * as a reason, with the installed file untouched.
 */
#include "delivery/PackInstaller.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "delivery/ExceptionText.h"
#include "platform/Files.h"

#include <zlib.h>

namespace qel {
namespace {

constexpr size_t ZlibHeaderBytes = 2;

/// A raw DEFLATE decoder that hands out its output block by block.
class Inflater {
public:
    Inflater()
    {
        // Negative window bits select raw DEFLATE. zlib then expects neither header nor trailer,
        // so callers must skip the 2 header bytes before the first Feed.
        if (inflateInit2(&_stream, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    // zlib's internal state points back at its z_stream, so the object must stay where it was
    // built.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&_stream); }

    // Only borrows `input`, which must stay alive and unchanged until it is used up. A new call
    // replaces whatever was left, so call it again only when NeedsInput is true.
    void Feed(ByteSpan input)
    {
        _stream.next_in = const_cast<Bytef*>(input.data()); // zlib's interface is older than const.
        _stream.avail_in = static_cast<uInt>(input.size());
    }

    bool NeedsInput() const { return _stream.avail_in == 0 && !_ended; }
    bool Ended() const { return _ended; }

    /// Fills the front of `output`; gives how many bytes. 0 with input left means the stream is over.
    size_t Decode(std::span<uint8_t> output)
    {
        if (_ended)
            return 0;
        _stream.next_out = output.data();
        _stream.avail_out = static_cast<uInt>(output.size());
        // Z_BUF_ERROR, meaning that no progress was possible, is not thrown. It shows as a result
        // of 0 bytes, which the callers' loops handle.
        const int result = inflate(&_stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            _ended = true;
        else if (result == Z_NEED_DICT || result == Z_DATA_ERROR)
            throw InvalidData("the compressed data is damaged");
        else if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        return output.size() - _stream.avail_out;
    }

private:
    z_stream _stream{};
    bool _ended = false;
};

} // namespace

uint32_t PackInstaller::Crc32(ByteSpan bytes, uint32_t crc)
{
    while (!bytes.empty()) {
        // zlib takes a 32-bit length, so a longer span goes through in pieces of at most 1 GiB,
        // each continuing the CRC of the one before.
        const auto count = std::min<size_t>(bytes.size(), 1u << 30);
        crc = static_cast<uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(count)));
        bytes = bytes.subspan(count);
    }
    return crc;
}

Bytes PackInstaller::Inflate(ByteSpan compressed, int64_t size)
{
    // The one extra byte makes an overlong stream visible: for a size of 100 the limit is 101, and
    // 101 bytes of output tell the caller that the stream held too much. A negative size counts as
    // 0.
    const auto limit = static_cast<size_t>(std::clamp<int64_t>(size, 0, INT32_MAX)) + 1;
    // A first guess that the loop doubles when it proves too small: 1000 compressed bytes start
    // with 4000 + 65536 = 69536 bytes, or with the limit if that is less.
    Bytes output(std::min(limit, compressed.size() * 4 + BlockBytes));
    Inflater inflater;
    inflater.Feed(compressed.size() > ZlibHeaderBytes ? compressed.subspan(ZlibHeaderBytes) : ByteSpan());
    size_t filled = 0;
    while (!inflater.NeedsInput() && !inflater.Ended() && filled < limit) {
        if (filled == output.size())
            output.resize(std::min(limit, output.size() * 2));
        const size_t count = inflater.Decode(std::span(output).subspan(filled));
        if (count == 0 && !inflater.NeedsInput() && !inflater.Ended())
            break; // Truncated: what came out is all there is.
        filled += count;
    }
    output.resize(filled);
    return output;
}

// A false result or an exception can leave a partial file at `destination`. Install therefore
// passes its staging path and removes that file afterwards.
bool PackInstaller::InflateFileTo(const Path& zlib, const Path& destination, int64_t expectSize, uint32_t expectCrc)
{
    File input = File::Open(zlib);
    Bytes inBlock(BlockBytes);
    Bytes outBlock(BlockBytes);
    // Asks for the header and one byte of data. If no data follows the header, the copy is refused
    // before the output file is created.
    size_t read = input.Read(std::span(inBlock).first(ZlibHeaderBytes + 1));
    if (read <= ZlibHeaderBytes)
        return false;

    File output = File::Create(destination);
    Inflater inflater;
    inflater.Feed(ByteSpan(inBlock).subspan(ZlibHeaderBytes, read - ZlibHeaderBytes));
    int64_t count = 0;
    uint32_t crc = 0;
    while (!inflater.Ended()) {
        if (inflater.NeedsInput()) {
            // The block may be overwritten now, because NeedsInput means that the decoder has used
            // up the previous one.
            read = input.Read(inBlock);
            if (read == 0)
                break; // Truncated: the length check below refuses it.
            inflater.Feed(ByteSpan(inBlock).first(read));
        }
        const size_t produced = inflater.Decode(outBlock);
        if (produced == 0 && !inflater.NeedsInput() && !inflater.Ended())
            break;
        count += static_cast<int64_t>(produced);
        // Checked before the write, so no more than `expectSize` bytes are ever written.
        if (count > expectSize)
            return false;
        const ByteSpan block = ByteSpan(outBlock).first(produced);
        output.Write(block);
        crc = Crc32(block, crc);
    }
    output.Sync();
    output.Close();
    return count == expectSize && crc == expectCrc;
}

std::optional<std::string> PackInstaller::Install(const PackEntry& entry, const Path& zlib, const Path& installRoot,
                                                  bool quiet)
{
    // The path is not checked here: the entry must have passed PackManifest::Parse, which refuses
    // paths that leave the install root.
    const Path destination = installRoot / PackManifest::Normalize(entry.Path);
    // Staged where no list entry can lie, so that no other file of the list is ever written over.
    const Path staging =
        installRoot / PackManifest::ScratchFolder / StagingFolder / PackManifest::Normalize(entry.Path);
    const ScopeExit tidy([&] { Files::Remove(staging); }); // After the rename there is nothing left to remove.
    try {
        std::filesystem::create_directories(destination.parent_path());
        std::filesystem::create_directories(staging.parent_path());
        const uint64_t compressedSize = Files::SizeOf(zlib).value_or(0);
        // Both sizes must be below 2 MiB, since this route holds both copies in memory. A 1 MiB
        // entry with a 3 MiB compressed copy is streamed. A size that cannot be told counts as 0.
        if (entry.Size < StreamThreshold && compressedSize < static_cast<uint64_t>(StreamThreshold)) {
            const Bytes file = Inflate(Files::Read(zlib), entry.Size);
            // Inflate stops one byte past the promise, so "size=101/100" means "longer than 100",
            // not exactly 101. Equal numbers mean that the CRC differed.
            if (static_cast<int64_t>(file.size()) != entry.Size || Crc32(file) != entry.Crc)
                return fmt::format("crc size={}/{}", file.size(), entry.Size);
            File output = File::Create(staging);
            output.Write(file);
            output.Sync();
            output.Close();
        } else if (!InflateFileTo(zlib, staging, entry.Size, entry.Crc)) {
            return "inflate/crc";
        }
        // One rename replaces the old copy: at every moment one whole file or the other is in place.
        std::filesystem::rename(staging, destination);
        return std::nullopt;
    } catch (const std::exception& error) {
        std::string reason = DescribeException(error);
        if (!quiet)
            Log::Warning("[PACK] {}: {}", entry.Path, reason);
        return reason;
    }
}

} // namespace qel
