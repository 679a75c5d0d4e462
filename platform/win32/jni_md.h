/* JNI machine-dependent declarations for 32-bit Windows: the sizes the JNI specification fixes and the
   Win32 calling convention for JNICALL, as a 32-bit Windows JVM expects them. */
#ifndef _JAVASOFT_JNI_MD_H_
#define _JAVASOFT_JNI_MD_H_

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif /* !_JAVASOFT_JNI_MD_H_ */
