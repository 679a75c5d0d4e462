package com.Korvex.Airvane.API.session;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;
import static org.junit.jupiter.api.Assumptions.assumeFalse;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.ServiceSessions;
import com.Korvex.Airvane.API.test.SessionProbe;
import com.Korvex.Airvane.API.test.SessionProbe.SessionCall;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.SplittableRandom;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A model-based race of the session's transitions. Eight Java threads, and the event threads' callbacks,
 * call eOpenApi, eCloseApi, close() and a request on one to three API objects at random, and post events,
 * for a moment per seed. A watchdog fails the run when any call takes longer than a bound (a hang), with
 * a dump of every thread. Afterwards the run is checked against what the service saw: its call log ties
 * each of its eOpenApi and eCloseApi calls to the Java call on whose thread it ran (each Java call notes
 * where the log stood before and after it), and each post says which session window it went to.
 *
 * <p>What must hold: the service's opens and closes alternate (at most one session at a time); each of
 * its opens comes from an eOpenApi, each of its closes from an eCloseApi or from the close() of the
 * object whose session it ends; an eOpenApi that returned 0 ran while its object's session was open, one
 * that returned -8 while another object's was; no post fails while the service has a session open (its
 * event thread is still there); every event reaches only the object whose session window it was posted
 * to, at most once; every record comes back exactly once; no event thread outlives the last
 * close; the service never ran two of its session calls at once; and every API object can be collected
 * afterwards. Half of the seeds slow the service's eOpenApi and eCloseApi down, to widen the moments
 * between the steps of a transition.
 *
 * <p>The seeds are fixed, plus one new seed per run, printed as {@code seed=...}; the system property
 * {@code lumapij.race.seed} runs that one seed alone, to repeat a failure.
 */
class SessionRaceTest {
    /** Java threads besides the event threads; the system property lumapij.race.threads changes it. */
    private static final int THREADS = Integer.getInteger("lumapij.race.threads", 8);
    private static final long RUN_MILLIS = 1_200;
    /** Longer than any call takes unless it hangs; it only bounds a hang. */
    private static final long CALL_BOUND_MILLIS = 15_000;
    private static final int OPEN_FOR_OTHER_OBJECT = -8;
    private static final String SEED_PROPERTY = "lumapij.race.seed";

    static Stream<Long> seeds() {
        String chosen = System.getProperty(SEED_PROPERTY);
        if (chosen != null && !chosen.isEmpty()) {
            return Stream.of(Long.parseLong(chosen));
        }
        long fresh = System.nanoTime() ^ Double.doubleToLongBits(Math.random());
        System.out.println("SessionRaceTest: seed=" + fresh + " (rerun with -D" + SEED_PROPERTY + "=" + fresh + ")");
        // One, two and three objects, with the service quick and slow.
        return Stream.of(16_001L, 16_002L, 16_006L, 16_014L, 16_019L, fresh);
    }

    private enum Kind { OPEN, CLOSE_API, CLOSE, REQUEST }

    /** One Java call as the model sees it: on which thread, of which object, where the service's log stood. */
    private record Call(int threadId, Kind kind, int object, int logBefore, int logAfter, int result,
                        boolean inCallback) {
        @Override
        public String toString() {
            return kind + "(object " + object + ") = " + result + " on thread " + threadId
                    + (inCallback ? " in a callback" : "") + ", log " + logBefore + ".." + logAfter;
        }
    }

    private record Post(int recordId, int seq, long windowBefore, long windowAfter) {
    }

    private record Delivery(int object, int seq, Thread thread) {
    }

    private final ConcurrentLinkedQueue<Call> calls = new ConcurrentLinkedQueue<>();
    private final ConcurrentLinkedQueue<Post> posts = new ConcurrentLinkedQueue<>();
    private final ConcurrentLinkedQueue<Delivery> deliveries = new ConcurrentLinkedQueue<>();
    private final ConcurrentLinkedQueue<Long> lostPosts = new ConcurrentLinkedQueue<>();
    private final ConcurrentLinkedQueue<Throwable> failures = new ConcurrentLinkedQueue<>();
    /** Calls under way: thread and start time, for the watchdog. */
    private final Map<Thread, Long> inFlight = new ConcurrentHashMap<>();
    private final AtomicInteger nextSeq = new AtomicInteger();
    private volatile boolean stop;
    private volatile String hang;
    private eWirelessAPI[] objects;

    @BeforeEach
    void standIns() {
        SessionHarness.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void closeWhatIsOpen() {
        if (objects != null && objects.length > 0 && hang == null) {
            objects[0].eCloseApi();
        }
        objects = null;
        ServiceControl.reset();
    }

    @ParameterizedTest(name = "seed {0}")
    @MethodSource("seeds")
    void sessionsHoldUnderRandomInterleavings(long seed) throws Exception {
        // The service's call log ties each of its session calls to the Java call that made it by the
        // caller's thread, which a service in the host process does not share; the bridge's lifecycle that
        // this test races is the same code in both modes, and the in-process run checks it.
        assumeFalse("process".equals(System.getProperty("lumapij.serviceHost")),
                "the service runs in the host process, where its callers' threads are the host's");
        Set<Thread> eventThreadsBefore = eventThreads();
        SplittableRandom random = new SplittableRandom(seed);
        int objectCount = 1 + random.nextInt(3);
        // Half of the seeds have a slow service, which widens the moments between a transition's steps.
        int serviceMillis = random.nextBoolean() ? 1 : 0;
        ServiceControl.setDelay("eOpenApi", serviceMillis);
        ServiceControl.setDelay("eCloseApi", serviceMillis);
        System.out.println("SessionRaceTest: seed=" + seed + ": " + objectCount + " objects, service pauses "
                + serviceMillis + " ms");
        objects = new eWirelessAPI[objectCount];
        List<WeakReference<eWirelessAPI>> collectable = new ArrayList<>();
        for (int i = 0; i < objectCount; i++) {
            objects[i] = new eWirelessAPI();
            objects[i].addListener(listener(i, seed * 31 + i));
            collectable.add(new WeakReference<>(objects[i]));
        }

        Thread watchdog = new Thread(this::watch, "race watchdog");
        watchdog.setDaemon(true);
        watchdog.start();
        List<Thread> workers = new ArrayList<>();
        CountDownLatch start = new CountDownLatch(1);
        for (int i = 0; i < THREADS; i++) {
            SplittableRandom own = random.split();
            Thread worker = new Thread(() -> work(own, start), "race worker " + i);
            worker.setDaemon(true);  // a hung one must not keep the JVM alive
            workers.add(worker);
            worker.start();
        }
        start.countDown();
        Thread.sleep(RUN_MILLIS);
        stop = true;
        // Each worker ends within one call; the watchdog ends the wait for one that hangs.
        for (Thread worker : workers) {
            while (worker.isAlive() && hang == null) {
                worker.join(50);
            }
        }
        watchdog.interrupt();
        watchdog.join(CALL_BOUND_MILLIS);
        if (hang != null) {
            fail("seed=" + seed + ": " + hang);
        }
        for (Thread worker : workers) {
            assertTrue(!worker.isAlive(), "seed=" + seed + ": " + worker.getName() + " never ended");
        }

        // The last close, from the object of the open session or any: eCloseApi ends the process's session.
        int logBefore = ServiceControl.callCount();
        assertEquals(0, objects[0].eCloseApi(), "seed=" + seed + ": the last eCloseApi");
        calls.add(new Call(SessionProbe.currentThreadId(), Kind.CLOSE_API, 0, logBefore, ServiceControl.callCount(),
                0, false));
        assertTrue(failures.isEmpty(), () -> "seed=" + seed + ": a call threw: " + failures);

        System.out.println("SessionRaceTest: seed=" + seed + ": " + calls.size() + " session calls from Java, "
                + SessionProbe.calls().size() + " of the service, " + posts.size() + " events posted, "
                + deliveries.size() + " heard");
        checkRecords(seed);
        checkSessions(seed);
        ServiceSessions sessions = ServiceControl.sessions();
        assertTrue(sessions.mostOpenAtOnce() <= 1 && sessions.overlappingOpens() == 0
                && sessions.closesWithoutSession() == 0 && sessions.openNow() == 0
                && sessions.opens() == sessions.closes() && sessions.mostCallsAtOnce() <= 1,
                () -> "seed=" + seed + ": the service's sessions: " + sessions);
        checkEventThreadsEnd(seed, eventThreadsBefore);
        objects = null;
        assertCollected(seed, collectable);
    }

    // ---- The run ---------------------------------------------------------------------------------------

    private void work(SplittableRandom random, CountDownLatch start) {
        try {
            start.await();
            int threadId = SessionProbe.currentThreadId();
            eInterfaceHandle handle = new eInterfaceHandle(7);
            while (!stop) {
                if (random.nextBoolean()) {
                    post();
                } else {
                    act(random, threadId, handle, false);
                }
                switch (random.nextInt(4)) {
                    case 0 -> Thread.onSpinWait();
                    case 1 -> Thread.yield();
                    case 2 -> Thread.sleep(0, random.nextInt(200_000));
                    default -> { }
                }
            }
        } catch (Throwable failure) {
            failures.add(failure);
        }
    }

    /** One random session call or request, noted with where the service's log stood around it. */
    private void act(SplittableRandom random, int threadId, eInterfaceHandle handle, boolean inCallback) {
        Kind kind = Kind.values()[random.nextInt(Kind.values().length)];
        int object = random.nextInt(objects.length);
        eWirelessAPI api = objects[object];
        inFlight.put(Thread.currentThread(), System.nanoTime());
        int before = ServiceControl.callCount();
        int result = 0;
        switch (kind) {
            case OPEN -> result = api.eOpenApi();
            case CLOSE_API -> result = api.eCloseApi();
            case CLOSE -> api.close();
            default -> result = api.eGetSignalQuality(handle);
        }
        int after = ServiceControl.callCount();
        inFlight.remove(Thread.currentThread());
        if (kind != Kind.REQUEST) {
            calls.add(new Call(threadId, kind, object, before, after, result, inCallback));
        }
    }

    private void post() {
        int seq = nextSeq.incrementAndGet();
        long[] windows = new long[2];
        int id = SessionProbe.postTagged(1, SessionHarness.record(SessionHarness.NETWORK_IN_RANGE, seq), windows);
        if (id != 0) {
            posts.add(new Post(id, seq, windows[0], windows[1]));
        } else if (windows[0] == windows[1] && windows[0] != 0) {
            lostPosts.add(windows[0]);  // the service's session window was gone while the service still had it
        }
    }

    /** Notes every event; now and then makes a random call from the callback, on the event thread. */
    private eWirelessListener listener(int object, long seed) {
        SplittableRandom random = new SplittableRandom(seed);
        eInterfaceHandle handle = new eInterfaceHandle(7);
        return new eWirelessListener() {
            @Override
            public void onNetworkInRange(int seq) {
                deliveries.add(new Delivery(object, seq, Thread.currentThread()));
                boolean callNow;
                synchronized (random) {
                    callNow = !stop && random.nextInt(8) == 0;
                }
                if (callNow) {
                    try {
                        SplittableRandom own;
                        synchronized (random) {
                            own = random.split();
                        }
                        act(own, SessionProbe.currentThreadId(), handle, true);
                    } catch (Throwable failure) {
                        failures.add(failure);
                    }
                }
            }
        };
    }

    /** Fails the run when a call takes longer than the bound; the message holds every thread's stack. */
    private void watch() {
        try {
            while (!Thread.currentThread().isInterrupted()) {
                Thread.sleep(100);
                long now = System.nanoTime();
                for (Map.Entry<Thread, Long> call : inFlight.entrySet()) {
                    if (now - call.getValue() > TimeUnit.MILLISECONDS.toNanos(CALL_BOUND_MILLIS)) {
                        hang = call.getKey().getName() + " has been in one call for more than " + CALL_BOUND_MILLIS
                                + " ms\n" + threadDump();
                        System.err.println("SessionRaceTest: " + hang);
                        stop = true;
                        return;
                    }
                }
            }
        } catch (InterruptedException done) {
            // the run ended
        }
    }

    static String threadDump() {
        StringBuilder dump = new StringBuilder();
        Thread.getAllStackTraces().forEach((thread, stack) -> {
            dump.append('"').append(thread.getName()).append("\" ").append(thread.getState()).append('\n');
            for (int i = 0; i < Math.min(stack.length, 12); i++) {  // where it stands is near the top
                dump.append("    at ").append(stack[i]).append('\n');
            }
        });
        return dump.toString();
    }

    // ---- The checks ------------------------------------------------------------------------------------

    /** Every posted record came back exactly once, and none reached Java twice. */
    private void checkRecords(long seed) {
        assertTrue(ServiceControl.waitAllFreed(SessionHarness.GENEROUS_MILLIS), "seed=" + seed + ": records outstanding");
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(new ServiceLedger(posts.size(), posts.size(), 0, 0, 0), ledger, "seed=" + seed + ": the ledger");
        List<Post> notOnce = posts.stream().filter(p -> ServiceControl.freedCount(p.recordId()) != 1).toList();
        assertTrue(notOnce.isEmpty(), () -> "seed=" + seed + ": records not handed back once: " + notOnce);
        Map<Integer, Long> heard = deliveries.stream().collect(Collectors.groupingBy(Delivery::seq, Collectors.counting()));
        List<Integer> twice = heard.entrySet().stream().filter(e -> e.getValue() > 1).map(Map.Entry::getKey).toList();
        assertTrue(twice.isEmpty(), () -> "seed=" + seed + ": events heard more than once: " + twice);
    }

    /** The service's session calls against the Java calls, and each event against the session it was posted to. */
    private void checkSessions(long seed) {
        List<SessionCall> service = SessionProbe.calls();
        Map<Integer, List<Call>> byThread = calls.stream().collect(Collectors.groupingBy(Call::threadId));
        List<String> wrong = new ArrayList<>();

        // Replay the service's calls: who opened each session, and whether each close was somebody's to make.
        Map<Long, Integer> ownerOfWindow = new HashMap<>();
        int[] ownerAfter = new int[service.size() + 1];  // -1: closed
        ownerAfter[0] = -1;
        int owner = -1;
        for (int i = 0; i < service.size(); i++) {
            SessionCall made = service.get(i);
            Call by = enclosing(byThread, made);
            if (made.open()) {
                if (owner != -1) {
                    wrong.add("the service was opened again while object " + owner + "'s session was open, by " + by);
                }
                if (by == null || by.kind() != Kind.OPEN) {
                    wrong.add("service eOpenApi at log " + made.logIndex() + " made by no eOpenApi: " + by);
                    owner = -2;  // someone's, but nobody's that the model knows
                } else {
                    owner = by.object();
                }
                ownerOfWindow.put(made.window(), owner);
            } else {
                if (owner == -1) {
                    wrong.add("the service was closed with no session open, by " + by);
                }
                if (by == null || (by.kind() != Kind.CLOSE_API && by.kind() != Kind.CLOSE)) {
                    wrong.add("object " + owner + "'s service session (log " + made.logIndex()
                            + ") was closed by no eCloseApi or close(): " + (by == null ? "thread " + made.threadId() : by));
                } else if (by.kind() == Kind.CLOSE && by.object() != owner) {
                    wrong.add("close() of object " + by.object() + " ended object " + owner + "'s session: " + by);
                }
                owner = -1;
            }
            ownerAfter[i + 1] = owner;
        }
        if (owner != -1) {
            wrong.add("the service's session is still open after the last eCloseApi");
        }

        // Each Java call against the states the service went through while it ran.
        for (Call call : calls) {
            if (call.kind() != Kind.OPEN && call.result() != 0) {
                wrong.add("expected 0 (the service's status): " + call);
                continue;
            }
            if (call.kind() != Kind.OPEN) {
                continue;
            }
            Set<Integer> owners = ownersDuring(service, ownerAfter, call);
            if (call.result() == 0 && !owners.contains(call.object())) {
                wrong.add("eOpenApi returned 0 but object " + call.object() + "'s session was never open during it"
                        + " (owners seen " + owners + "): " + call);
            } else if (call.result() == OPEN_FOR_OTHER_OBJECT
                    && owners.stream().noneMatch(o -> o != -1 && o != call.object())) {
                wrong.add("eOpenApi returned -8 but no other object's session was open during it: " + call);
            } else if (call.result() != 0 && call.result() != OPEN_FOR_OTHER_OBJECT) {
                wrong.add("eOpenApi failed: " + call);
            }
        }

        // A session's window lives until the service's session is closed: the service closes first, and only
        // then does the event thread end and destroy the window.
        for (long window : new HashSet<>(lostPosts)) {
            wrong.add("posts to object " + ownerOfWindow.get(window) + "'s session window failed while the service"
                    + " still had that session open: its event thread had ended");
        }

        // Each event reached only the object whose session window it was posted to, on one thread per window.
        Map<Integer, Post> postOfSeq = new HashMap<>();
        for (Post post : posts) {
            postOfSeq.put(post.seq(), post);
        }
        Map<Long, Thread> threadOfWindow = new HashMap<>();
        for (Delivery delivery : deliveries) {
            Post post = postOfSeq.get(delivery.seq());
            if (post == null) {
                wrong.add("event " + delivery.seq() + " heard by object " + delivery.object() + " was never posted");
                continue;
            }
            if (post.windowBefore() != post.windowAfter() || post.windowBefore() == 0) {
                continue;  // the session changed during the post: which window it reached is not known
            }
            Integer sessionOwner = ownerOfWindow.get(post.windowBefore());
            if (sessionOwner == null || sessionOwner != delivery.object()) {
                wrong.add("event " + delivery.seq() + " posted to object " + sessionOwner + "'s session reached object "
                        + delivery.object());
            }
            Thread first = threadOfWindow.putIfAbsent(post.windowBefore(), delivery.thread());
            if (first != null && first != delivery.thread()) {
                wrong.add("the events of one session ran on two threads: " + first + " and " + delivery.thread());
            }
        }
        if (!wrong.isEmpty()) {
            fail("seed=" + seed + ": " + wrong.size() + " violations (" + service.size() + " service session calls, "
                    + calls.size() + " Java calls, " + deliveries.size() + " events heard), the first:\n  "
                    + wrong.stream().limit(12).collect(Collectors.joining("\n  ")));
        }
    }

    /** The Java call on whose thread, and inside whose stretch of the log, the service call was made. */
    private static Call enclosing(Map<Integer, List<Call>> byThread, SessionCall made) {
        for (Call call : byThread.getOrDefault(made.threadId(), List.of())) {
            if (call.logBefore() <= made.logIndex() && made.logIndex() < call.logAfter()) {
                return call;
            }
        }
        return null;
    }

    /** The owners (-1: none) of the service's session at each point of the log that the call spanned. */
    private static Set<Integer> ownersDuring(List<SessionCall> service, int[] ownerAfter, Call call) {
        Set<Integer> owners = new HashSet<>();
        int applied = 0;
        while (applied < service.size() && service.get(applied).logIndex() < call.logBefore()) {
            applied++;
        }
        owners.add(ownerAfter[applied]);
        while (applied < service.size() && service.get(applied).logIndex() < call.logAfter()) {
            applied++;
            owners.add(ownerAfter[applied]);
        }
        return owners;
    }

    private static Set<Thread> eventThreads() {
        return Thread.getAllStackTraces().keySet().stream()
                .filter(t -> t.getName().equals("lumapij-events") && t.isAlive()).collect(Collectors.toSet());
    }

    /** No event thread of this run is left once the last session is closed. */
    private static void checkEventThreadsEnd(long seed, Set<Thread> before) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(SessionHarness.GENEROUS_MILLIS);
        Set<Thread> left;
        do {
            left = eventThreads();
            left.removeAll(before);
            if (left.isEmpty()) {
                return;
            }
            Thread.sleep(5);
        } while (System.nanoTime() < deadline);
        fail("seed=" + seed + ": " + left.size() + " lumapij-events threads still run after the last close\n"
                + threadDump());
    }

    /** The bridge keeps no reference to an API object once its session is closed. */
    private static void assertCollected(long seed, List<WeakReference<eWirelessAPI>> objects)
            throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(SessionHarness.GENEROUS_MILLIS);
        long alive;
        do {
            System.gc();
            Thread.sleep(10);
            alive = objects.stream().filter(reference -> reference.get() != null).count();
        } while (alive > 0 && System.nanoTime() < deadline);
        assertEquals(0, alive, "seed=" + seed + ": API objects still referenced after the last close");
    }
}
