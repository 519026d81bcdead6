/*
 * Turns float samples into Ogg Vorbis bytes in memory, and decodes such bytes again to measure
 * their peak. Encoding runs from sample blocks to packets, from packets through the Ogg stream to
 * pages, and from there through PutPage to the end of the caller's string. DecodedPeak goes the
 * other way, with ReadBytes feeding the decoder from a Reader. The two directions share no state.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void PutPage(const ogg_page& og, std::string& out) {
    out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
}

}  // namespace

// Appends to out and does not clear it. The length is taken from the first channel, so a shorter
// one would be read past its end.
bool EncodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality, int serial,
               std::string& out) {
    if (channels.empty()) return false;
    const int nch = int(channels.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nch, rate, quality) != 0) {
        // Only the info exists at this point, so it is all there is to release.
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "wobblemunk sfxgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // The headers are flushed, not just paged out, because Vorbis audio has to begin on a fresh
    // page.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) PutPage(og, out);

    const size_t total = channels[0].size();
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 samples go in as 1024, 1024 and 452; the next round finds n at 0 and ends the
        // stream.
        size_t n = std::min<size_t>(1024, total - done);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input is over, so it marks the last
            // packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (int c = 0; c < nch; ++c)
                for (size_t i = 0; i < n; ++i) buf[c][i] = channels[size_t(c)][done + i];
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    PutPage(og, out);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                PutPage(og, out);
                if (ogg_page_eos(&og)) eos = true;
            }
            // Ends the loop even if no page carried the end mark.
            eos = true;
        }
    }
    // Torn down in reverse, since the block refers to the dsp state and that to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

namespace {

struct Reader {
    const std::string* bytes;
    size_t pos;
};

size_t ReadBytes(void* dst, size_t size, size_t n, void* user) {
    Reader& r = *static_cast<Reader*>(user);
    const size_t want = size * n;
    const size_t got = std::min(want, r.bytes->size() - r.pos);
    std::memcpy(dst, r.bytes->data() + r.pos, got);
    r.pos += got;
    // Counts whole items as fread does; 0 at the end of the bytes means end of file.
    return size ? got / size : 0;
}

}  // namespace

double DecodedPeak(const std::string& ogg) {
    Reader r{&ogg, 0};
    // Without a seek callback the decoder treats the source as a stream, and without a close
    // callback the string stays the caller's.
    ov_callbacks cb{ReadBytes, nullptr, nullptr, nullptr};  // read forward only
    OggVorbis_File vf;
    if (ov_open_callbacks(&r, &vf, nullptr, 0, cb) != 0) return -1;
    const int nch = ov_info(&vf, -1)->channels;
    double peak = 0;
    int section = 0;
    for (;;) {
        // The decoder owns these samples; they are valid only until the next read.
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (int c = 0; c < nch; ++c)
            for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(double(pcm[c][i])));
    }
    ov_clear(&vf);
    return peak;
}
