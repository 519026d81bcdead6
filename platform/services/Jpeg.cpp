#include "platform/Jpeg.h"

#include <turbojpeg.h>

#include <climits>
#include <cstring>
#include <new>

namespace platjpeg {

namespace {

struct Handle {
    tjhandle h;
    explicit Handle(tjhandle v) : h(v) {}
    ~Handle() {
        if (h) tjDestroy(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

void SetError(std::string* error, tjhandle h, const char* fallback) {
    if (!error) return;
    const char* msg = h ? tjGetErrorStr2(h) : nullptr;
    *error = (msg && *msg) ? msg : fallback;
}

// Whether the file has an Adobe APP14 segment before its first scan. CMYK
// written by Adobe's tools (and ImageMagick, and libjpeg for their sake)
// carries it and stores every ink inverted; a CMYK file without it stores
// the inks as they are.
bool HasAdobeMarker(const uint8_t* d, size_t n) {
    size_t at = 2;  // after the start of image
    while (at + 4 <= n) {
        if (d[at] != 0xFF) return false;
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // start of scan, end of image
        const size_t len = size_t(d[at + 2]) << 8 | d[at + 3];
        if (len < 2) return false;
        if (marker == 0xEE && len >= 7 && at + 9 <= n && std::memcmp(d + at + 4, "Adobe", 5) == 0)
            return true;
        at += 2 + len;
    }
    return false;
}

// Ink to light: each colour is what its ink and the black ink leave.
void CmykToBgrx(std::vector<uint8_t>& px, bool inverted) {
    for (size_t i = 0; i + 4 <= px.size(); i += 4) {
        unsigned c = px[i], m = px[i + 1], y = px[i + 2], k = px[i + 3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        // Now the share of light each ink lets through.
        px[i] = uint8_t((y * k + 127) / 255);
        px[i + 1] = uint8_t((m * k + 127) / 255);
        px[i + 2] = uint8_t((c * k + 127) / 255);
        px[i + 3] = 0;
    }
}

bool TryAssign(std::vector<uint8_t>& v, size_t n) {
    try {
        v.assign(n, 0);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<uint8_t>().swap(v);
        return false;
    }
}

}  // namespace

bool DecodeBGRX(const uint8_t* data, size_t size, size_t maxPixels, std::vector<uint8_t>& out, int& width,
                int& height, std::string* error) {
    out.clear();
    width = height = 0;
    if (!data || size == 0 || size > ULONG_MAX) {
        if (error) *error = "empty JPEG data";
        return false;
    }
    Handle d(tjInitDecompress());
    if (!d.h) {
        SetError(error, nullptr, "cannot start the JPEG decoder");
        return false;
    }
    int w = 0, h = 0, sub = 0, space = 0;
    if (tjDecompressHeader3(d.h, data, (unsigned long)size, &w, &h, &sub, &space) != 0) {
        SetError(error, d.h, "bad JPEG header");
        return false;
    }
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > maxPixels) {
        if (error) *error = "JPEG picture too large";
        return false;
    }
    if (!TryAssign(out, size_t(w) * size_t(h) * 4)) {
        if (error) *error = "no memory for the JPEG picture";
        return false;
    }
    // Four-ink files cannot go to colour in the library; they come out as
    // inks and are turned to light here.
    const bool inks = space == TJCS_CMYK || space == TJCS_YCCK;
    // Progressive files with absurd scan counts are refused rather than
    // decoded for minutes.
    int flags = TJFLAG_LIMITSCANS | TJFLAG_ACCURATEDCT;
    if (tjDecompress2(d.h, data, (unsigned long)size, out.data(), w, w * 4, h, inks ? TJPF_CMYK : TJPF_BGRX,
                      flags) != 0 &&
        tjGetErrorCode(d.h) == TJERR_FATAL) {
        SetError(error, d.h, "JPEG decoding failed");
        out.clear();
        return false;
    }
    // YCCK exists only with the Adobe marker, so it is always inverted.
    if (inks) CmykToBgrx(out, space == TJCS_YCCK || HasAdobeMarker(data, size));
    width = w;
    height = h;
    return true;
}

bool EncodeRGB(const uint8_t* rgb, int width, int height, int rowBytes, int quality,
               std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    if (!rgb || width <= 0 || height <= 0 || rowBytes < width * 3) {
        if (error) *error = "bad picture for JPEG";
        return false;
    }
    Handle c(tjInitCompress());
    if (!c.h) {
        SetError(error, nullptr, "cannot start the JPEG encoder");
        return false;
    }
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    if (tjCompress2(c.h, rgb, width, rowBytes, height, TJPF_RGB, &buf, &len, TJSAMP_420, quality,
                    TJFLAG_ACCURATEDCT) != 0) {
        SetError(error, c.h, "JPEG encoding failed");
        if (buf) tjFree(buf);
        return false;
    }
    out.assign(buf, buf + len);
    tjFree(buf);
    return true;
}

}  // namespace platjpeg
