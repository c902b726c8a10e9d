import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import org.velloran.game.AdvertisementFactory;
import org.velloran.game.AppActivity;
import org.velloran.game.EngineGlue;
import org.velloran.game.GameRenderer;
import org.velloran.game.HostCalls;
import org.velloran.game.RankGoogleServer;

/**
 * Plays the app's part against libvelloran.so on a real JVM: starts the game through the
 * glue, steps frames, answers the game's requests through the native methods and checks
 * what the game asked of the host. The test program around it checks the log and the
 * settings store afterwards.
 *
 * <p>java GameOnJvm MODE DATA_DIR ASSET_DIR... where MODE is
 * <ul>
 *   <li>"app": the whole run: loading, the start-up advertisement, the map's sign-in,
 *       the back key both ways, a rewarded video behind a pause, a failing host method,
 *       the leaderboard, touches, a new surface and the picture;
 *   <li>"no-app-wall": the classes without AppWall_SDK, as far as the map;
 *   <li>"other-package": the library and classes of another package, as far as the map and
 *       one leaderboard answer.
 * </ul>
 * The frame is 540 x 960 pixels, so design point (x, y) is pixel (0.75 x, 0.75 (1280 - y)).
 * With -Dvelloran.pictures=DIR the run leaves PNG pictures of its steps in DIR.
 */
public final class GameOnJvm {
    static final int WIDTH = 540;
    static final int HEIGHT = 960;
    static final long FRAME_NANOS = 16_666_667L;
    static final String BOARD = "velloran_total_stars";
    /** What the test program stored under the top entries before the run: not UTF-8. */
    static final String SEEDED_TOP = "1,Ann\uFFFD\uFFFD,pic/ann,7,1";
    /** Top entries with a NUL, a card beyond U+FFFF and an unpaired surrogate. */
    static final String TOP = "a1,Zo\u00eb \u4e2d,http://x/a1,40,1|b2,nul\u0000here,b2,39,2"
            + "|c3,\uD83C\uDCCF card,c3,38,3|d4,lone\uD800,d4,37,4";
    /** The same as the game stores and hands back: the lone surrogate replaced. */
    static final String TOP_STORED = TOP.replace("\uD800", "\uFFFD");
    static final String MINE = "me,\u00c9lodie \uD83C\uDCCF,me,12,9";

    static long now = 1_000_000_000L;
    static int frames = 0;
    static Thread gameThread;

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        String data = args[1];
        String[] assets = Arrays.copyOfRange(args, 2, args.length);
        gameThread = Thread.currentThread();
        try {
            System.loadLibrary("velloran");
            check(!EngineGlue.frame(now), "a frame before the start steps nothing");
            check(EngineGlue.start(assets, data, "en_US", WIDTH, HEIGHT), "the game starts");
            toTheMap();
            if (mode.equals("app")) {
                wholeRun(assets, data);
            } else if (mode.equals("other-package")) {
                deliverElsewhere(() -> RankGoogleServer.topReturn(BOARD, TOP));
                step(1);
            } else if (mode.equals("no-app-wall")) {
                withoutAppWall();
            } else {
                throw new IllegalArgumentException("unknown mode " + mode);
            }
            checkGameThreadOnly();
            System.out.println("GameOnJvm " + mode + ": passed after " + frames + " frames");
        } catch (Throwable failure) {
            System.out.println("GameOnJvm " + mode + ": FAILED after " + frames + " frames: "
                    + failure);
            failure.printStackTrace(System.out);
            System.exit(1);
        }
    }

    /** Loading, the start-up advertisement, the map. */
    static void toTheMap() {
        int loading = stepUntil("AdvertisementFactory._showfullScreenAdv", 400);
        // The loading scene waits 3.5 s of game time before it asks.
        check(loading >= 210, "the advertisement is asked for after 3.5 s, not frame " + loading);
        AdvertisementFactory.EnterAdvShowCompelete("");
        stepUntil("AppActivity._updateBanner", 60);
        step(120); // the day's sign-in dialog opens
        HostCalls.take();
    }

    static void wholeRun(String[] assets, String data) throws Exception {
        // The banner, reported on another thread: its log line (the height cut to a whole
        // number) comes in a frame after it.
        deliverElsewhere(() -> AppActivity.BannerShow(145.9f));
        step(3);
        expectCall("AppWall_SDK.cclog", "BannerShow----------145");

        // Today's sign-in: a finger that slides within the button and lifts; a second
        // finger down meanwhile is taken away by the system.
        EngineGlue.touchBegan(0, 270, 718);
        EngineGlue.touchBegan(1, 500, 900);
        EngineGlue.touchesMoved(new int[] {0, 1}, new float[] {272, 500}, new float[] {719, 880});
        EngineGlue.touchesCancelled(new int[] {1}, new float[] {500}, new float[] {880});
        EngineGlue.touchEnded(0, 272, 719);
        step(240); // the reward is paid, the sign-in closes, the daily wheel opens
        snapshot("1-wheel");

        // The back key from the view (another thread) closes the wheel without a spin; the
        // activity's own back key on the bare map asks for the exit advertisement.
        HostCalls.take();
        deliverElsewhere(() -> {
            EngineGlue.keyEvent(EngineGlue.KEYCODE_BACK, true);
            EngineGlue.keyEvent(EngineGlue.KEYCODE_BACK, false);
        });
        step(2);
        List<HostCalls.Call> afterBack = HostCalls.take();
        check(afterBack.isEmpty(), "the back key only closes the wheel: " + afterBack);
        AppActivity.onBackkeyPressed();
        expectCall("AdvertisementFactory._showExitAdv");
        snapshot("2-map");

        // A rewarded video: the activity pauses while it plays; the video's answers come on
        // another thread; a banner shown meanwhile moves nothing until the game resumes.
        tap(442, 45);
        expectCall("AdvertisementFactory._showRewardAdv");
        EngineGlue.pause();
        deliverElsewhere(() -> {
            AdvertisementFactory.RewardedVideoComplete();
            AdvertisementFactory.RewardedVideoClose();
            AppActivity.BannerShow(200f);
        });
        check(HostCalls.peek().isEmpty(), "the service's callbacks wait for the next frame");
        step(30);
        List<HostCalls.Call> paused = HostCalls.take();
        check(names(paused).equals(Arrays.asList("AdvertisementFactory.isRewardAdvLoad")),
                "while paused, only the video reward's own call: " + paused);
        EngineGlue.resume();
        step(3);
        expectCall("AppWall_SDK.cclog", "BannerShow----------200");
        snapshot("3-coin-shower");
        step(240); // the coin shower falls and lifts its backdrop

        // A host method that throws answers its default: no video is offered.
        HostCalls.failNext("AdvertisementFactory.isRewardAdvLoad");
        tap(442, 45);
        step(2);
        List<String> failed = names(HostCalls.take());
        check(failed.contains("AdvertisementFactory.isRewardAdvLoad")
                        && !failed.contains("AdvertisementFactory._showRewardAdv"),
                "no video when isRewardAdvLoad fails: " + failed);

        // The leaderboard: the dialog submits the stars and asks for both lists, and logs
        // the cached top entries (stored before the run, not UTF-8).
        tap(46, 397);
        List<HostCalls.Call> opened = HostCalls.take();
        checkCall(opened, "RankGoogleServer.commit", BOARD, 0, false, false);
        checkCall(opened, "RankGoogleServer.getAllPlayerScore", BOARD);
        checkCall(opened, "RankGoogleServer.getMyScore", BOARD);
        checkCall(opened, "AppWall_SDK.cclog", SEEDED_TOP);
        deliverElsewhere(() -> {
            RankGoogleServer.topReturn(BOARD, TOP);
            RankGoogleServer.mySocreReturn(BOARD, MINE);
        });
        step(1);
        check(HostCalls.take().isEmpty(), "the answers only fill the cache");
        // A failed sign-in changes nothing; a successful one fills the dialog again from
        // the new cache.
        RankGoogleServer.loginCallback("fail");
        check(HostCalls.take().isEmpty(), "a failed sign-in changes nothing");
        RankGoogleServer.loginCallback("success");
        List<HostCalls.Call> refilled = HostCalls.take();
        checkCall(refilled, "RankGoogleServer.getAllPlayerScore", BOARD);
        checkCall(refilled, "AppWall_SDK.cclog", TOP_STORED);
        step(60);

        // A new surface: the game goes on, at the new size.
        check(EngineGlue.start(assets, data, "en_US", 1080, 1920), "a second start succeeds");
        step(2);
        check(!names(HostCalls.take()).contains("AdvertisementFactory._showfullScreenAdv"),
                "a second start does not load again");
        EngineGlue.surfaceChanged(WIDTH, HEIGHT);
        step(1);
        check(!EngineGlue.copyPicture(new int[WIDTH * HEIGHT + 1]), "a picture of another size");
        int[] picture = new int[WIDTH * HEIGHT];
        check(EngineGlue.copyPicture(picture), "the picture is copied");
        checkPicture(picture);
        // No GL context on this thread: the renderer shows the software picture.
        GameRenderer renderer = new GameRenderer();
        renderer.onSurfaceCreated();
        renderer.onSurfaceChanged(WIDTH, HEIGHT);
        int[] shown = renderer.onDrawFrame(now);
        check(shown != null, "without a GL context the renderer falls back to the software picture");
        checkPicture(shown);
        snapshot("4-rank-dialog");
    }

    /** Each call of the missing class is one log line; the game goes on. */
    static void withoutAppWall() throws Exception {
        AppActivity.BannerShow(145f); // its log line goes to AppWall_SDK.cclog
        step(3);
        tap(270, 718); // today's sign-in
        step(240);
        AppActivity.onBackkeyPressed(); // closes the daily wheel
        step(2);
        tap(41, 810); // the app-wall button, above the banner
        step(2);
        AppActivity.onBackkeyPressed(); // the bare map asks for the exit advertisement
        expectCall("AdvertisementFactory._showExitAdv");
    }

    /** The map and the open rank dialog, drawn opaque and not in one colour. */
    static void checkPicture(int[] picture) {
        int distinct = 0;
        int first = picture[0];
        for (int colour : picture) {
            check((colour >>> 24) == 0xFF, "every pixel is opaque");
            if (colour != first) {
                ++distinct;
            }
        }
        check(distinct > picture.length / 2, "the picture shows the game, not one colour");
    }

    /** A picture of the frame for a person to look at, when asked for. */
    static void snapshot(String name) throws Exception {
        String dir = System.getProperty("velloran.pictures");
        if (dir == null) {
            return;
        }
        int[] picture = new int[WIDTH * HEIGHT];
        check(EngineGlue.copyPicture(picture), "the picture is copied");
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, WIDTH, HEIGHT, picture, 0, WIDTH);
        new File(dir).mkdirs();
        ImageIO.write(image, "png", new File(dir, name + ".png"));
    }

    // -- frames and input ------------------------------------------------------------------

    static void step(int count) {
        for (int i = 0; i < count; ++i) {
            now += FRAME_NANOS;
            ++frames;
            check(EngineGlue.frame(now), "every display frame at 60 Hz steps the game");
        }
    }

    /** Steps until the host is called by that name; the number of frames it took. */
    static int stepUntil(String name, int most) {
        for (int i = 1; i <= most; ++i) {
            step(1);
            if (names(HostCalls.peek()).contains(name)) {
                HostCalls.take();
                return i;
            }
        }
        throw new AssertionError("no call of " + name + " within " + most + " frames");
    }

    static void tap(float x, float y) {
        EngineGlue.touchBegan(0, x, y);
        EngineGlue.touchEnded(0, x, y);
    }

    /** Runs the delivery on another thread, as a service's callback arrives. */
    static void deliverElsewhere(Runnable delivery) throws InterruptedException {
        Thread thread = new Thread(delivery, "host service");
        thread.start();
        thread.join();
    }

    // -- checks -------------------------------------------------------------------------------

    static void check(boolean condition, String what) {
        if (!condition) {
            throw new AssertionError(what);
        }
    }

    static List<String> names(List<HostCalls.Call> calls) {
        List<String> names = new ArrayList<>();
        for (HostCalls.Call call : calls) {
            names.add(call.name);
        }
        return names;
    }

    /** The calls since the last check hold this one. */
    static void expectCall(String name, Object... arguments) {
        checkCall(HostCalls.take(), name, arguments);
    }

    static void checkCall(List<HostCalls.Call> calls, String name, Object... arguments) {
        for (HostCalls.Call call : calls) {
            if (call.name.equals(name) && call.arguments.equals(Arrays.asList(arguments))) {
                return;
            }
        }
        throw new AssertionError("no call " + name + Arrays.asList(arguments) + " in " + calls);
    }

    /** Every host call came on the game's thread, whichever thread the callbacks came on. */
    static void checkGameThreadOnly() {
        for (HostCalls.Call call : HostCalls.history()) {
            check(call.thread == gameThread, call + " came on " + call.thread.getName());
        }
    }
}
