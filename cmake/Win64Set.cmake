# win64: what a 64-bit JVM loads, in one folder, <build>/windows-x86_64/, the files that the jar carries
# under native/windows-x86_64/ (cmake/Packaging.cmake stages them): the 64-bit lumapij.dll (the bridge's
# sources built for x86-64), the 64-bit proxy of the service library (lumapi.dll), the 64-bit helper
# lumapijhost.dll (the natives of the Java class ServiceHost, cmake/WindowsServiceHostHelper.cmake) and
# the 32-bit lumapihost.exe of the win32 build (servicehost/Win64Host.cmake).
#
# The test win64_set_test checks the folder's files with objdump (cmake/package-tests/check-win64-set.sh):
# lumapij.dll a PE32+ for x86-64 that exports the JNI short names of eWirelessAPI's natives, as the API's
# classes declare them (read by JarCheck from a jar of those classes, as the win32 package test reads
# them), and JNI_OnLoad and JNI_OnUnload, undecorated, and imports only system DLLs and lumapi.dll;
# lumapijhost.dll the same for ServiceHost's natives and JNI_OnLoad; the proxy a PE32+ for x86-64 that
# exports the service's operations (those of the stand-in's lumapi.def) undecorated, the simulation's
# switches (lumapi_simulation.def), the trace relay (trace_relay.h), the session export (service_api.h)
# and, beside them, only what
# service_host_control.h declares;
# lumapihost.exe a PE32 for i386 that imports only system DLLs.
include_guard(GLOBAL)

set(LUMAPIJ_WIN64_SET_DIR ${CMAKE_BINARY_DIR}/${LUMAPIJ_PLATFORM})
include(${CMAKE_CURRENT_LIST_DIR}/WindowsServiceHostHelper.cmake)
set(_api_dir ${LUMAPIJ_API_DIR})

set(_set_files ${LUMAPIJ_WIN64_SET_DIR}/lumapij.dll ${LUMAPIJ_WIN64_SET_DIR}/lumapi.dll
               ${LUMAPIJ_WIN64_SET_DIR}/lumapijhost.dll ${LUMAPIJ_WIN64_SET_DIR}/lumapihost.exe)
add_custom_command(OUTPUT ${_set_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMAPIJ_WIN64_SET_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumapij> $<TARGET_FILE:servicehost_proxy>
          $<TARGET_FILE:lumapijhost> ${LUMAPIJ_SERVICEHOST_DIR}/lumapihost.exe ${LUMAPIJ_WIN64_SET_DIR}/
  DEPENDS lumapij servicehost_proxy lumapijhost lumapihost ${LUMAPIJ_WIN32_HOST}
  COMMENT "The 64-bit set in ${LUMAPIJ_WIN64_SET_DIR}"
  VERBATIM)
add_custom_target(lumapij_win64_set ALL DEPENDS ${_set_files})

set(_package_tests ${CMAKE_CURRENT_LIST_DIR}/package-tests)
add_test(NAME win64_set_test
  COMMAND sh ${_package_tests}/check-win64-set.sh ${CMAKE_OBJDUMP} ${LUMAPIJ_JAVA} ${_package_tests}/JarCheck.java
          ${_api_dir}/lumapij-api.jar ${LUMAPIJ_WIN64_SET_DIR} ${CMAKE_SOURCE_DIR}/standins/lumapi/lumapi.def
          ${CMAKE_SOURCE_DIR}/servicehost/proxy/service_host_control.h
          ${CMAKE_SOURCE_DIR}/standins/lumapi/simulation/lumapi_simulation.def
          ${CMAKE_SOURCE_DIR}/src/trace/trace_relay.h ${CMAKE_SOURCE_DIR}/src/service/service_api.h)
set_tests_properties(win64_set_test PROPERTIES TIMEOUT 300)
