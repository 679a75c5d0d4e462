package com.Korvex.Airvane.API.test;

import com.Korvex.Airvane.API.eWirelessListener;

import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * An eWirelessListener whose every listener method, default methods included, goes to one handler, so
 * that a test hears all events without naming them. equals, hashCode and toString behave as an object's.
 */
public final class AnyListener {
    /** What a listener method was called with; {@code arguments} is empty, never null, for none. */
    @FunctionalInterface
    public interface Handler {
        void heard(Method method, Object[] arguments);
    }

    private AnyListener() {
    }

    public static eWirelessListener of(String name, Handler handler) {
        return (eWirelessListener) Proxy.newProxyInstance(eWirelessListener.class.getClassLoader(),
                new Class<?>[] {eWirelessListener.class}, (proxy, method, arguments) -> {
                    switch (method.getName()) {
                        case "equals":
                            return proxy == arguments[0];
                        case "hashCode":
                            return System.identityHashCode(proxy);
                        case "toString":
                            return name;
                        default:
                            handler.heard(method, arguments == null ? new Object[0] : arguments);
                            return null;
                    }
                });
    }
}
