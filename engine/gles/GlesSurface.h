#pragma once

namespace engine {

// Where a GlesCanvas draws: a framebuffer with 8-bit RGBA colour and an 8-bit stencil,
// whose GL context is current on the drawing thread. A window's surface is its default
// framebuffer; an off-screen one owns a framebuffer object.
class GlesSurface {
public:
    virtual ~GlesSurface() = default;
    // Makes the context current and binds the framebuffer to draw into.
    virtual void bind() = 0;
    // The canvas changed its pixel size; an off-screen surface reallocates its buffers
    // (false when it cannot).
    virtual bool resize(int pixelWidth, int pixelHeight) = 0;
    // Where the canvas's pixels start in the framebuffer, from its lower-left corner (a
    // window letterboxes the frame).
    [[nodiscard]] virtual int originX() const { return 0; }
    [[nodiscard]] virtual int originY() const { return 0; }
    // Whether what was drawn stays until drawn over (an off-screen buffer), or is lost at
    // each swap (a window's double buffer: the canvas then keeps its picture in a buffer of
    // its own and copies it over to show it).
    [[nodiscard]] virtual bool keepsPicture() const { return true; }
};

} // namespace engine
