package org.velloran.game;

/**
 * The engine's side of the app: what the activity and its drawing surface tell the game.
 *
 * <p>The game's thread is the one that calls {@link #start} and {@link #frame} (the GL
 * thread of a GLSurfaceView). Every other method, and every native method of the host
 * classes, may be called from any thread: called on the game's thread between frames it
 * acts at once, else at the start of the next frame, never during one.
 */
public final class EngineGlue {
    /** KeyEvent.KEYCODE_BACK. */
    public static final int KEYCODE_BACK = 4;

    private EngineGlue() {}

    /**
     * Starts the game on a surface of width x height pixels, reading its assets from the
     * directories in order and keeping its settings and files in writableDirectory; locale
     * is the device's ("zh_CN"). False when the game cannot start. A later call, for a new
     * surface while the process lives on, only takes the new size.
     */
    public static native boolean start(String[] assetDirectories, String writableDirectory,
                                       String locale, int width, int height);

    public static native void surfaceChanged(int width, int height);

    /**
     * One display frame at frameTimeNanos (Choreographer's frame time, or
     * System.nanoTime()): true when the game stepped or ran waiting calls, so the picture
     * may have changed.
     */
    public static native boolean frame(long frameTimeNanos);

    /**
     * The surface view made a new GL context (onSurfaceCreated, also after a pause lost the
     * last one): the game uploads its pictures to it again at the next drawSurface.
     */
    public static native void surfaceCreated();

    /**
     * Draws the current frame into the GLES 2 context current on this thread
     * (onDrawFrame), redrawing only what changed; false when the library cannot draw
     * through GL, and the picture is then to be shown through copyPicture.
     */
    public static native boolean drawSurface();

    /**
     * The current picture as width x height colours 0xAARRGGBB, rows from the top, for
     * Bitmap.setPixels; false when the array has another size. The software fallback of
     * drawSurface.
     */
    public static native boolean copyPicture(int[] argb);

    /** A finger went down (ACTION_DOWN, ACTION_POINTER_DOWN), in surface pixels. */
    public static native void touchBegan(int id, float x, float y);

    /** Every finger of an ACTION_MOVE. */
    public static native void touchesMoved(int[] ids, float[] xs, float[] ys);

    /** A finger went up (ACTION_UP, ACTION_POINTER_UP). */
    public static native void touchEnded(int id, float x, float y);

    /** Every finger of an ACTION_CANCEL. */
    public static native void touchesCancelled(int[] ids, float[] xs, float[] ys);

    /** A key went down or up; the game listens to the back key only. */
    public static native void keyEvent(int keyCode, boolean pressed);

    /** The activity paused. */
    public static native void pause();

    /** The activity resumed. */
    public static native void resume();
}
