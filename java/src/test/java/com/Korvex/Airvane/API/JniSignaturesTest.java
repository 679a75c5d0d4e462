package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.JniProbe;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.api.Test;

/**
 * The members that the native library looks up by name and JNI signature, looked up here the same way
 * (GetMethodID, FindClass), so that a misspelt name or a wrong parameter type fails here rather than as a
 * silently undelivered event.
 */
class JniSignaturesTest {
    private static final String PACKAGE = "com/Korvex/Airvane/API/";

    /** The event catalogue: every callback with its exact signature. */
    @ParameterizedTest(name = "{0} {1}")
    @CsvSource(delimiter = '|', value = {
        "fire_eMsg_AdapterInitialized       | (ILjava/lang/String;)V",
        "fire_eMsg_AdapterResetInProgress   | (I)V",
        "fire_eMsg_BatteryMode              | (III)V",
        "fire_eMsg_BatteryStrength          | (IIII)V",
        "fire_eMsg_ChangePassword           | (II)V",
        "fire_eMsg_ConnectionInfo           | (IILcom/Korvex/Airvane/API/eConnectionInfo;)V",
        "fire_eMsg_CloseInterface           | (II)V",
        "fire_eMsg_DisableTransmitter       | (II)V",
        "fire_eMsg_EnableTransmitter        | (II)V",
        "fire_eMsg_HardwareEvent            | (II)V",
        "fire_eMsg_Logon                    | (IILjava/lang/String;)V",
        "fire_eMsg_Logoff                   | (II)V",
        "fire_eMsg_NetworkCapabilities      | (IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V",
        "fire_eMsg_NetworkMessage           | (ILjava/lang/String;)V",
        "fire_eMsg_NetworkSpecific          | (IIILjava/lang/String;)V",
        "fire_eMsg_NetworkStatus            | (IILcom/Korvex/Airvane/API/eNetworkStatus;)V",
        "fire_eMsg_NetworkCongested         | (I)V",
        "fire_eMsg_NetworkInRange           | (I)V",
        "fire_eMsg_NetworkNoLongerCongested | (I)V",
        "fire_eMsg_NetworkOutOfRange        | (I)V",
        "fire_eMsg_OpenInterface            | (IIILjava/lang/String;)V",
        "fire_eMsg_PacketReceived           | (II)V",
        "fire_eMsg_PacketTransmitted        | (II)V",
        "fire_eMsg_PacketReceiveFailed      | (III)V",
        "fire_eMsg_PacketTransmitFailed     | (III)V",
        "fire_eMsg_RedialAttempt            | (II)V",
        "fire_eMsg_ResumeInterface          | (II)V",
        "fire_eMsg_SetActiveInterface       | (IIII)V",
        "fire_eMsg_Shutdown                 | ()V",
        "fire_eMsg_SignalQuality            | (IIII)V",
        "fire_eMsg_SignalStrength           | (IIII)V",
        "fire_eMsg_SuspendInterface         | (II)V",
        "fire_eMsg_RadiusAuthentication     | (II)V",
        "fire_eMsg_NetworkAdapters          | (IILcom/Korvex/Airvane/API/eNetworkAdapters;)V",
        "fire_eMsg_RFModemStatus            | (IIBBBBIBBBBIII[B)V",
        "fire_eMsg_RFModemStatistics        | (IIIIIIIIIIJ[B)V",
    })
    void everyCallbackOfTheCatalogueResolves(String name, String signature) {
        assertTrue(JniProbe.hasMethod(eWirelessAPI.class, name, signature), name + " " + signature);
    }

    /** The natives, as the virtual machine binds them to the library's exports. */
    @ParameterizedTest(name = "{0} {1}")
    @CsvSource(delimiter = '|', value = {
        "eOpenApi                | ()I",
        "eCloseApi               | ()I",
        "closeOwnSession         | ()I",
        "eCloseInterface         | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eDisableTransmitter     | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eEnableTransmitter      | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetBatteryMode         | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetBatteryStrength     | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetNetworkCapabilities | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetNetworkSpecific     | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetNetworkStatus       | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetRFModemStatistics   | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetRFModemStatus       | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetSignalQuality       | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetSignalStrength      | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eResetStatistics        | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eResumeInterface        | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eSendRedialMessage      | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eSetActiveInterface     | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eSuspendInterface       | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eGetActiveInterface     | (Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eSetBatteryMode         | (Lcom/Korvex/Airvane/API/eInterfaceHandle;I)I",
        "eGetConnectionInfo      | ()I",
        "eLogoff                 | ()I",
        "eShutdown               | ()I",
        "eChangePassword         | (Ljava/lang/String;Ljava/lang/String;)I",
        "eAuthenticate           | (Ljava/lang/String;Ljava/lang/String;)I",
        "eUseAdapter             | (Lcom/Korvex/Airvane/API/eInterfaceHandle;Ljava/lang/String;)I",
        "eOpenInterface          | (Ljava/lang/String;Ljava/lang/String;Lcom/Korvex/Airvane/API/eInterfaceHandle;)I",
        "eLogon                  | (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I",
        "eGetAllInterfaceHandles | (Ljava/util/Vector;)I",
        "neGetConnectionNames    | (Ljava/lang/String;)I",
        "neGetInterfaceNames     | (Ljava/lang/String;Ljava/lang/String;)I",
        "eGetStatistics          | (Lcom/Korvex/Airvane/API/eInterfaceHandle;Lcom/Korvex/Airvane/API/eStatistics;)I",
    })
    void everyNativeHasItsSignature(String name, String signature) throws Exception {
        assertTrue(JniProbe.hasMethod(eWirelessAPI.class, name, signature), name + " " + signature);
        Method method = Arrays.stream(eWirelessAPI.class.getDeclaredMethods())
                .filter(m -> m.getName().equals(name)).findFirst().orElseThrow();
        assertTrue(Modifier.isNative(method.getModifiers()), name + " is native");
    }

    /** Nothing beyond the tables above: a stray overload would be a callback the library never calls. */
    @Test
    void theClassDeclaresExactly36CallbacksAnd34Natives() {
        Set<String> callbacks = names(m -> m.getName().startsWith("fire_eMsg_"));
        Set<String> natives = names(m -> Modifier.isNative(m.getModifiers()));
        assertEquals(36, callbacks.size(), callbacks.toString());
        assertEquals(36, count(m -> m.getName().startsWith("fire_eMsg_")), "no overloads");
        assertEquals(34, natives.size(), natives.toString());
        assertEquals(34, count(m -> Modifier.isNative(m.getModifiers())), "no overloads");
    }

    private static Set<String> names(java.util.function.Predicate<Method> filter) {
        return Arrays.stream(eWirelessAPI.class.getDeclaredMethods()).filter(filter).map(Method::getName)
                .collect(Collectors.toCollection(TreeSet::new));
    }

    private static long count(java.util.function.Predicate<Method> filter) {
        return Arrays.stream(eWirelessAPI.class.getDeclaredMethods()).filter(filter).count();
    }

    /** Classes, constructors and accessors that the native library builds or calls. */
    @ParameterizedTest(name = "{0}.{1} {2}")
    @CsvSource(delimiter = '|', value = {
        "eConnectionInfo      | <init>             | (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V",
        "eNetworkCapabilities | <init>             | (III)V",
        "eNetworkStatus       | <init>             | (ZZZZ)V",
        "eNetworkAdapters     | <init>             | (II[Ljava/lang/String;)V",
        "eInterfaceHandle     | <init>             | (I)V",
        "eInterfaceHandle     | getInterfaceHandle | ()I",
        "eInterfaceHandle     | setInterfaceHandle | (I)V",
        "eStatistics          | setBytes_sent      | (I)V",
        "eStatistics          | setBytes_received  | (I)V",
        "eStatistics          | setPkts_sent       | (I)V",
        "eStatistics          | setPkts_received   | (I)V",
        "eStatistics          | setReserved1       | (I)V",
        "eStatistics          | setConnectTime     | (I)V",
    })
    void everyValueClassMemberResolves(String className, String name, String signature) throws Exception {
        assertTrue(JniProbe.hasClass(PACKAGE + className), className);
        Class<?> type = Class.forName(PACKAGE.replace('/', '.') + className);
        assertTrue(JniProbe.hasMethod(type, name, signature), className + "." + name + " " + signature);
    }

    /**
     * The event thread is a native thread attached to the VM, which finds classes through the system
     * class loader: the package must be on the application class path, as the test runner puts it.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource({"eConnectionInfo", "eNetworkCapabilities", "eNetworkStatus", "eNetworkAdapters", "eInterfaceHandle"})
    void valueClassesAreFoundFromAnAttachedNativeThread(String className) {
        assertTrue(JniProbe.hasClassOnAttachedThread(PACKAGE + className), className);
    }

    /** The probe can say no: the checks above are not true by construction. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "wrong parameter type | fire_eMsg_NetworkInRange | (J)V",
        "wrong result type    | eOpenApi                 | ()V",
        "static, not instance | isLibraryLoaded          | ()Z",
        "no such method       | fire_eMsg_Adapters       | (IILcom/Korvex/Airvane/API/eNetworkAdapters;)V",
    })
    void lookupsThatMustFail(String why, String name, String signature) {
        assertFalse(JniProbe.hasMethod(eWirelessAPI.class, name, signature), why);
        assertFalse(JniProbe.hasClass(PACKAGE + "eAdapters"));
        assertFalse(JniProbe.hasClassOnAttachedThread(PACKAGE + "eAdapters"));
    }
}
