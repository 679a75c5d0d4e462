package com.Korvex.Airvane.API.loaders;

import java.net.URL;
import java.net.URLClassLoader;

/**
 * A class loader that defines the project's classes itself before it asks its parent, as the loaders of
 * application servers and plug-in hosts do for what an application brings along: with the same classes
 * on the system class path as well, the two loaders then hold different classes of the same names.
 */
final class ChildFirstLoader extends URLClassLoader {
    private static final String OWN_PACKAGES = "com.Korvex.Airvane.API.";
    private final String excluded;

    /** {@code excluded}: a class of the project that still comes from the parent (the one that creates this). */
    ChildFirstLoader(URL[] urls, ClassLoader parent, String excluded) {
        super(urls, parent);
        this.excluded = excluded;
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        if (!name.startsWith(OWN_PACKAGES) || name.equals(excluded)) {
            return super.loadClass(name, resolve);
        }
        synchronized (getClassLoadingLock(name)) {
            Class<?> loaded = findLoadedClass(name);
            if (loaded == null) {
                loaded = findClass(name);
            }
            if (resolve) {
                resolveClass(loaded);
            }
            return loaded;
        }
    }
}
