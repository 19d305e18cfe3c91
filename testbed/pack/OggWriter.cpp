/*
 * Encodes all samples in memory with libvorbis and wraps the packets into Ogg pages. The three
 * header packets go first, then the samples in one piece, after which blocks are drained into
 * packets and packets into pages until nothing is left.
 */
#include "testbed/pack/OggWriter.h"

#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace qel::testbed {
namespace {

// A page's header and body are separate pointers into the stream's own storage, so both are copied
// before the next libogg call can reuse it.
void Append(Bytes& file, const ogg_page& page)
{
    file.insert(file.end(), page.header, page.header + page.header_len);
    file.insert(file.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes OggVorbis(std::span<const float> samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
        throw std::runtime_error("the encoder takes no such format");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is fixed, as the file holds a single stream and needs nothing to tell it
    // from others.
    ogg_stream_init(&stream, 1);

    Bytes file;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing closes the page even when it is not full, so audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page))
        Append(file, page);

    // Ten stereo samples make 5 frames; a remainder too short for a whole frame is left out.
    const auto frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int f = 0; f < frames; ++f) {
        // The encoder wants one array per channel, so left, right, left, right is split into two
        // runs.
        for (int c = 0; c < channels; ++c)
            buffer[c][f] = samples[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    }
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of the stream; without it the encoder would hold back the
    // last samples, waiting for more.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                Append(file, page);
        }
    }
    // Pageout gives a page only once enough data has gathered, so this writes whatever remains.
    while (ogg_stream_flush(&stream, &page))
        Append(file, page);

    // Cleared in the reverse order of setup, because the block and the encoder state refer to what
    // was set up before them; info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

} // namespace qel::testbed
