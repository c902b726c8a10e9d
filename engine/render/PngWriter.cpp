/*
 * Converts the premultiplied words to straight-alpha bytes, lets libpng encode them into a
 * ".partial" file beside the target, and renames that file once it is complete. encode() reports
 * libpng errors as false, and writePng() does the cleanup and logging. The file must be closed
 * before the rename, so that the target name never points at a half-written picture.
 */
#include "engine/render/PngWriter.h"

#include "engine/base/Log.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <system_error>
#include <vector>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void fail(const std::filesystem::path& file, const char* why) {
    logError("render", "cannot write PNG \"" + file.string() + "\": " + why);
}

// Encodes into an open file; false on a libpng error. Kept apart so that no C++ object with
// a destructor lives in the frame that setjmp returns to.
bool encode(std::FILE* out, const Framebuffer& framebuffer, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler jumps back here, so this must precede the calls that write.
    // Both pointers are set before setjmp and not changed until they are destroyed, so their
    // values still hold after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(framebuffer.width()), png_uint_32(framebuffer.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const Framebuffer& framebuffer, const std::filesystem::path& file) {
    if (framebuffer.empty()) {
        fail(file, "the picture is empty");
        return false;
    }
    const int width = framebuffer.width();
    // The rows point into this buffer, so it must keep its size and outlive encode(). Widening to
    // size_t first keeps the product from overflowing int on large pictures.
    std::vector<std::uint8_t> bytes(std::size_t(width) * framebuffer.height() * 4);
    std::vector<png_bytep> rows(std::size_t(framebuffer.height()));
    for (int y = 0; y < framebuffer.height(); ++y) {
        std::uint8_t* row = bytes.data() + std::size_t(y) * width * 4;
        rows[std::size_t(y)] = row;
        const std::uint32_t* words = framebuffer.row(y);
        for (int x = 0; x < width; ++x) {
            Framebuffer::Rgba c = Framebuffer::unpremultiply(words[x]);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // Staying in the target's folder normally keeps the rename within one file system, where it
    // needs no copying.
    std::filesystem::path partial = file;
    partial += ".partial";
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(partial.c_str(), "wb"));
    if (!out) {
        fail(file, "the file cannot be created");
        return false;
    }
    bool encoded = encode(out.get(), framebuffer, rows);
    // Closing flushes what stdio still buffers, so a full disk may show up only here. release()
    // gives up ownership first, or FileCloser would close the file a second time.
    bool closed = std::fclose(out.release()) == 0;
    std::error_code error;
    if (!encoded || !closed) {
        std::filesystem::remove(partial, error);
        fail(file, "writing failed");
        return false;
    }
    // The error_code overload reports a failure instead of throwing; the old target is left alone
    // unless the rename succeeds.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        fail(file, "the file cannot be replaced");
        return false;
    }
    return true;
}

} // namespace engine
