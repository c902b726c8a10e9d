package org.velloran.game;

/**
 * The game's side of the activity's surface view renderer: its GL thread's callbacks
 * (onSurfaceCreated, onSurfaceChanged, onDrawFrame of GLSurfaceView.Renderer) call the
 * methods of the same names here. Frames are drawn through the view's GLES 2 context; when
 * the library cannot draw through GL, the picture comes from the software renderer for the
 * activity to show as a Bitmap.
 */
public final class GameRenderer {
    private int width;
    private int height;
    private boolean software;
    private int[] picture;

    /** A new GL context: the game uploads its pictures to it again. */
    public void onSurfaceCreated() {
        software = false;
        EngineGlue.surfaceCreated();
    }

    /** The surface has a new size, in pixels. */
    public void onSurfaceChanged(int width, int height) {
        this.width = width;
        this.height = height;
        picture = null;
        EngineGlue.surfaceChanged(width, height);
    }

    /**
     * One display frame: the game steps, then draws. Null when it drew through GL; else the
     * software picture (width x height colours 0xAARRGGBB for Bitmap.setPixels), or null when
     * there is none yet.
     */
    public int[] onDrawFrame(long frameTimeNanos) {
        EngineGlue.frame(frameTimeNanos);
        if (!software && EngineGlue.drawSurface()) {
            return null;
        }
        software = true; // until the next context: the GL path said why, once
        if (picture == null || picture.length != width * height) {
            picture = new int[width * height];
        }
        return EngineGlue.copyPicture(picture) ? picture : null;
    }
}
