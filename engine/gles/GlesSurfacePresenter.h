#pragma once

#include "engine/android/SurfacePresenter.h"
#include "engine/render/DrawList.h"

#include <GLES2/gl2.h>
#include <memory>

namespace engine {

class GlesCanvas;

// Shows frames through the GLES 2 context current on the calling thread, into the
// framebuffer bound at each call (the default one, in an Android surface view's draw
// callback): the app's GL path.
//
// The frame is drawn into a picture that the canvas keeps, redrawn only where it changed
// since the last frame shown (whole after a new context or size), and copied onto the
// target at every call: a surface view swaps after each draw callback and its back buffer
// holds nothing afterwards. A new context (contextCreated()) drops the canvas with its
// textures, glyph pages and kept picture, so the next frame uploads them again.
class GlesSurfacePresenter final : public SurfacePresenter {
public:
    GlesSurfacePresenter();
    ~GlesSurfacePresenter() override;
    GlesSurfacePresenter(const GlesSurfacePresenter&) = delete;
    GlesSurfacePresenter& operator=(const GlesSurfacePresenter&) = delete;

    bool present(const DrawList& frame, const Rect& visibleWorld, int pixelWidth,
                 int pixelHeight) override;
    void contextCreated() override;

    // Frames drawn anew (whole or in part) since the presenter was made, for statistics
    // and tests.
    [[nodiscard]] unsigned framesDrawn() const { return m_framesDrawn; }

private:
    std::unique_ptr<GlesCanvas> m_canvas;
    GLuint m_target = 0; // the framebuffer bound when present() was called
    DrawList m_shown;
    unsigned m_framesDrawn = 0;
};

} // namespace engine
