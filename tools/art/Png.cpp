/*
 * Encodes a canvas to a PNG file through libpng, row by row from one RGBA buffer, and ends the
 * program if opening, encoding or closing fails.
 */
#include "Png.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>

namespace art {

void writePng(const Canvas& canvas, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "velloran_art: cannot write %s\n", file.c_str());
        std::exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports failure by jumping back here, so this has to
    // come before the writing calls below.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "velloran_art: libpng failed on %s\n", file.c_str());
        std::exit(1);
    }
    png_init_io(png, out);
    // Flat pictures compress well with the Sub filter at a middle level; this keeps the
    // build fast without bloating the files.
    png_set_compression_level(png, 6);
    // Allowing two filters lets libpng choose between them for each row.
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> rgba = canvas.toRgba8();
    // Four bytes per pixel: at width 100, row 3 starts at byte 1200.
    const std::size_t stride = static_cast<std::size_t>(canvas.width()) * 4;
    for (int y = 0; y < canvas.height(); ++y) {
        png_write_row(png, rgba.data() + stride * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may only show up here.
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "velloran_art: cannot finish %s\n", file.c_str());
        std::exit(1);
    }
}

} // namespace art
