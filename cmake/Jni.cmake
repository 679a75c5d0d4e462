# JNI declarations come from the installed JDK's jni.h. The host uses the JDK's own jni_md.h; the win32
# target uses the project's (platform/win32/jni_md.h), since the JDK installed here is not a Windows one.
find_program(LUMAPIJ_JAVAC javac REQUIRED)
get_filename_component(_javac_real "${LUMAPIJ_JAVAC}" REALPATH)
get_filename_component(_jdk_home "${_javac_real}/../.." ABSOLUTE)
set(LUMAPIJ_JDK_HOME "${_jdk_home}" CACHE PATH "JDK whose jni.h is used")
if(NOT EXISTS "${LUMAPIJ_JDK_HOME}/include/jni.h")
  message(FATAL_ERROR "jni.h not found under ${LUMAPIJ_JDK_HOME}/include; install openjdk-17-jdk-headless")
endif()

add_library(jni_headers INTERFACE)
if(LUMAPIJ_WIN32)
  # Our jni_md.h must be found before any other, and jni.h itself comes from the JDK.
  target_include_directories(jni_headers SYSTEM INTERFACE
    ${CMAKE_SOURCE_DIR}/platform/win32 ${LUMAPIJ_JDK_HOME}/include)
else()
  target_include_directories(jni_headers SYSTEM INTERFACE
    ${LUMAPIJ_JDK_HOME}/include ${LUMAPIJ_JDK_HOME}/include/linux)
endif()

# lumapij_jni_exports(<target>): the JNI library <target> exports its natives by their plain JNI names.
# A 32-bit JVM looks them up without the stdcall decoration (x86-64 has one calling convention and no
# decoration, and the host none at all).
function(lumapij_jni_exports target)
  if(LUMAPIJ_WIN32 AND NOT LUMAPIJ_WIN64)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  endif()
endfunction()
