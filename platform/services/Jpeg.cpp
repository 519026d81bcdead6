#include "platform/Jpeg.h"

#include <turbojpeg.h>

#include <climits>
#include <cstdio>
#include <cstring>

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

// What went wrong, in the library's words after ours.
void SetError(std::string* error, tjhandle h, const char* what) {
    if (!error) return;
    const char* msg = h ? tjGetErrorStr2(h) : nullptr;
    *error = what;
    if (msg && *msg) *error += std::string(": ") + msg;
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
        SetError(error, d.h, "JPEG header damaged");
        return false;
    }
    // The header reader gives no size when the file ends before the frame
    // header: that file is cut short, not too large.
    if (w <= 0 || h <= 0) {
        if (error) *error = "JPEG file cut short: it ends before the picture size";
        return false;
    }
    if (size_t(w) * size_t(h) > maxPixels) {
        if (error) {
            char why[96];
            std::snprintf(why, sizeof why, "JPEG picture too large: %dx%d pixels, at most %zu", w, h,
                          maxPixels);
            *error = why;
        }
        return false;
    }
    out.assign(size_t(w) * size_t(h) * 4, 0);
    // Progressive files with absurd scan counts are refused rather than
    // decoded for minutes.
    int flags = TJFLAG_LIMITSCANS | TJFLAG_ACCURATEDCT;
    if (tjDecompress2(d.h, data, (unsigned long)size, out.data(), w, w * 4, h, TJPF_BGRX, flags) != 0 &&
        tjGetErrorCode(d.h) == TJERR_FATAL) {
        SetError(error, d.h, "JPEG picture data damaged");
        out.clear();
        return false;
    }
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
