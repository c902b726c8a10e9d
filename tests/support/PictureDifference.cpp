/*
 * Compares pictures on their packed 32-bit pixels, so the order of the channels does not matter: a
 * pixel is judged by its worst byte, while the mean runs over all four bytes of every pixel.
 */
#include "tests/support/PictureDifference.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace testing_support {

std::string Difference::describe() const {
    std::ostringstream out;
    if (sizesDiffer) {
        return "the pictures differ in size";
    }
    out << outliers << " of " << pixels << " pixels differ by more than " << kChannelSteps
        << " steps in a channel (at most " << kOutlierShare * 100 << " % may); largest " << largest
        << ", mean " << mean;
    return out.str();
}

Difference compare(const engine::Framebuffer& a, const engine::Framebuffer& b) {
    Difference d;
    // Unlike sizes end the comparison with all counts still zero; sizesDiffer alone makes
    // withinTolerance() fail.
    if (a.width() != b.width() || a.height() != b.height()) {
        d.sizesDiffer = true;
        return d;
    }
    d.pixels = std::size_t(a.width()) * a.height();
    double sum = 0;
    for (std::size_t i = 0; i < d.pixels; ++i) {
        const std::uint32_t p = a.data()[i];
        const std::uint32_t q = b.data()[i];
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int delta = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
            worst = std::max(worst, delta);
            sum += delta;
        }
        d.largest = std::max(d.largest, worst);
        // Exactly 8 steps still agrees: bytes 100 and 108 pass, while 100 and 109 make the pixel
        // an outlier, once however many channels are off.
        d.outliers += worst > Difference::kChannelSteps;
    }
    d.mean = d.pixels > 0 ? sum / double(d.pixels * 4) : 0;
    return d;
}

std::size_t changedFromClear(const engine::Framebuffer& picture, engine::Color4 clear) {
    // The picture holds premultiplied words, so the straight colour is converted before comparing.
    const std::uint32_t word = engine::Framebuffer::premultiply(clear.r, clear.g, clear.b, clear.a);
    return std::size_t(std::count_if(
        picture.data(), picture.data() + std::size_t(picture.width()) * picture.height(),
        [word](std::uint32_t p) { return p != word; }));
}

} // namespace testing_support
