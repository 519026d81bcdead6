#include "Engine/Graphics/Image.h"

#include <cmath>

bool RgbImage::Create(int w, int h, bool withAlpha) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    alpha.clear();
    const size_t n = size_t(width) * size_t(height);
    if (TryAssign(bgr, n * 3, uint8_t(0)) && (!withAlpha || TryAssign(alpha, n, uint8_t(0)))) return true;
    *this = RgbImage();
    return false;
}

namespace {

constexpr uint64_t kMaxResamplePixels = uint64_t(4096) * 4096;

// The cubic B-spline: support (-2, 2), weights of four neighbours sum to 1.
double BSpline(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (4.0 - 6.0 * x * x + 3.0 * x * x * x) / 6.0;
    if (x < 2.0) {
        double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

// For each output position along one axis: four source indexes (clamped to
// the edge) and their normalised weights.
struct Taps {
    int index[4];
    double weight[4];
};

std::vector<Taps> MakeTaps(int srcLen, int dstLen) {
    std::vector<Taps> taps(static_cast<size_t>(dstLen));
    const double scale = double(srcLen) / double(dstLen);
    for (int d = 0; d < dstLen; ++d) {
        // Pixel centres line up: the picture is scaled about its middle.
        double s = (d + 0.5) * scale - 0.5;
        int base = int(std::floor(s));
        double sum = 0.0;
        Taps& t = taps[size_t(d)];
        for (int k = 0; k < 4; ++k) {
            int i = base - 1 + k;
            double w = BSpline(s - double(i));
            t.index[k] = i < 0 ? 0 : (i >= srcLen ? srcLen - 1 : i);
            t.weight[k] = w;
            sum += w;
        }
        for (double& w : t.weight) w /= sum;
    }
    return taps;
}

uint8_t ToByte(double v) {
    double r = std::floor(v + 0.5);
    return uint8_t(r < 0.0 ? 0.0 : (r > 255.0 ? 255.0 : r));
}

}  // namespace

RgbImage ResampleBSpline(const RgbImage& src, int w, int h) {
    RgbImage out;
    if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return out;
    if (w == src.width && h == src.height) {
        if (out.Create(w, h, src.HasAlpha())) {
            out.bgr = src.bgr;  // same size: the allocation above already succeeded
            out.alpha = src.alpha;
        }
        return out;
    }
    if (!out.Create(w, h, src.HasAlpha())) return out;

    // Horizontal pass into a float buffer of w x src.height, then vertical.
    const std::vector<Taps> tx = MakeTaps(src.width, w), ty = MakeTaps(src.height, h);
    // The horizontal pass holds w x src.height pixels of doubles: bounded
    // like a picture, so a wide target over a tall source cannot ask for
    // gigabytes.
    if (uint64_t(w) * uint64_t(src.height) > kMaxResamplePixels) return RgbImage();
    std::vector<double> mid;
    if (!TryAssign(mid, size_t(w) * size_t(src.height) * 3, 0.0)) return RgbImage();
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* row = &src.bgr[size_t(y) * size_t(src.width) * 3];
        double* m = &mid[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            const Taps& t = tx[size_t(x)];
            for (int c = 0; c < 3; ++c) {
                double v = 0.0;
                for (int k = 0; k < 4; ++k) v += t.weight[k] * row[size_t(t.index[k]) * 3 + size_t(c)];
                m[size_t(x) * 3 + size_t(c)] = v;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        const Taps& t = ty[size_t(y)];
        uint8_t* o = &out.bgr[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w * 3; ++x) {
            double v = 0.0;
            for (int k = 0; k < 4; ++k)
                v += t.weight[k] * mid[size_t(t.index[k]) * size_t(w) * 3 + size_t(x)];
            o[x] = ToByte(v);
        }
    }
    if (src.HasAlpha()) {
        for (int y = 0; y < h; ++y) {
            int sy = int(int64_t(y) * src.height / h);
            for (int x = 0; x < w; ++x) {
                int sx = int(int64_t(x) * src.width / w);
                out.alpha[size_t(y) * size_t(w) + size_t(x)] =
                    src.alpha[size_t(sy) * size_t(src.width) + size_t(sx)];
            }
        }
    }
    return out;
}
