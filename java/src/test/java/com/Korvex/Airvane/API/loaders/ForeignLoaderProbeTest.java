package com.Korvex.Airvane.API.loaders;

import static org.junit.jupiter.api.Assertions.assertNotSame;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.util.ArrayList;
import java.util.List;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfEnvironmentVariable;

/**
 * Runs only in the child JVMs that {@link ForeignLoaderTest} starts: loads the API's jar and the test
 * classes through a loader of its own (LUMAPIJ_LOADER_URLS, separated like a class path) and has every
 * event delivered there. This class names no class of the API, so that the system class loader, which
 * loaded it, needs none.
 */
class ForeignLoaderProbeTest {
    private static final String URLS = "LUMAPIJ_LOADER_URLS";

    @Test
    @EnabledIfEnvironmentVariable(named = URLS, matches = ".+")
    void everyEventReachesTheApiOfTheApplicationsLoader() throws Throwable {
        List<URL> urls = new ArrayList<>();
        for (String entry : System.getenv(URLS).split(File.pathSeparator)) {
            urls.add(new File(entry).toURI().toURL());
        }
        try (ChildFirstLoader loader = new ChildFirstLoader(urls.toArray(new URL[0]),
                ClassLoader.getSystemClassLoader(), ForeignLoaderProbeTest.class.getName())) {
            Class<?> probe = Class.forName("com.Korvex.Airvane.API.events.LoaderProbe", true, loader);
            Object apiLoader;
            try {
                apiLoader = probe.getMethod("deliverEveryEvent").invoke(null);
            } catch (InvocationTargetException e) {
                throw e.getCause();
            }
            assertNotSame(ClassLoader.getSystemClassLoader(), apiLoader, "the API came from the system class loader");
        }
    }
}
