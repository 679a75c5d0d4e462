import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;

/**
 * Loads eWirelessAPI from the jar named by the first argument in two class loaders of their own, as two
 * applications of one server would, and prints what each says of its library: "first: loaded" or
 * "first: <error>", then the same for "second".
 */
public final class TwoLoaders {
    public static void main(String[] args) throws Exception {
        URL jar = Paths.get(args[0]).toAbsolutePath().toUri().toURL();
        String[] names = {"first", "second"};
        URLClassLoader[] loaders = new URLClassLoader[2];
        for (int i = 0; i < 2; i++) {
            loaders[i] = new URLClassLoader(new URL[] {jar}, TwoLoaders.class.getClassLoader().getParent());
            Class<?> api = Class.forName("com.Korvex.Airvane.API.eWirelessAPI", true, loaders[i]);
            Method error = api.getMethod("libraryError");
            Object thrown = error.invoke(null);
            System.out.println(names[i] + ": " + (thrown == null ? "loaded" : ((Throwable) thrown).getMessage()));
        }
    }
}
