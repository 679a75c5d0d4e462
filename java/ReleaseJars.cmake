# The release jars, which carry their native libraries, and the Maven repository layout of the API's jar.
# Included by java/CMakeLists.txt once the libraries exist as targets.
#
# In the jars the libraries live in com/Korvex/Airvane/API/native/<os>-<arch>/ (here linux-x86_64), with
# libraries.txt, the list of what that jar adds there, the libraries something else needs first. They
# are the installed form of the libraries (stripped, looking for each other in their own folder only).

set(_platform linux-${CMAKE_SYSTEM_PROCESSOR})
set(_native_folder com/Korvex/Airvane/API/native/${_platform})
set(_stage ${_out}/natives)

install(TARGETS win32emu lumapi lumapij LIBRARY DESTINATION main/${_native_folder}
        COMPONENT jar_natives EXCLUDE_FROM_ALL)
install(TARGETS lumapisim LIBRARY DESTINATION simulation/${_native_folder}
        COMPONENT jar_natives EXCLUDE_FROM_ALL)
# The service host's files, in a folder of their own (service-host/) so that the proxy never shadows the
# service library beside lumapij; the proxy and the host find libwin32emu in the folder above.
set_target_properties(servicehost_proxy lumapihost PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
install(TARGETS servicehost_proxy lumapijhost LIBRARY DESTINATION main/${_native_folder}/service-host
        COMPONENT jar_natives EXCLUDE_FROM_ALL)
install(TARGETS lumapihost RUNTIME DESTINATION main/${_native_folder}/service-host
        COMPONENT jar_natives EXCLUDE_FROM_ALL)
file(WRITE ${_out}/service-host-libraries.txt.in "liblumapi.so\nliblumapijhost.so\nlumapihost\n")
configure_file(${_out}/service-host-libraries.txt.in ${_out}/service-host-libraries.txt COPYONLY)
# What each jar lists: the libraries before the one that needs them.
file(WRITE ${_out}/main-libraries.txt.in "libwin32emu.so\nliblumapi.so\nliblumapij.so\n")
file(WRITE ${_out}/simulation-libraries.txt.in "liblumapisim.so\n")
configure_file(${_out}/main-libraries.txt.in ${_out}/main-libraries.txt COPYONLY)
configure_file(${_out}/simulation-libraries.txt.in ${_out}/simulation-libraries.txt COPYONLY)

add_custom_command(OUTPUT ${_out}/natives.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component jar_natives --strip --prefix ${_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/main-libraries.txt ${_stage}/main/${_native_folder}/libraries.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/service-host-libraries.txt
          ${_stage}/main/${_native_folder}/service-host/libraries.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/simulation-libraries.txt
          ${_stage}/simulation/${_native_folder}/libraries.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${_out}/natives.stamp
  DEPENDS win32emu lumapi lumapij lumapisim servicehost_proxy lumapihost lumapijhost ${_out}/main-libraries.txt
          ${_out}/simulation-libraries.txt ${_out}/service-host-libraries.txt
  COMMENT "Putting the native libraries where the jars take them from"
  VERBATIM)

add_custom_command(OUTPUT ${_out}/lumapij.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij.jar --manifest ${_out}/manifest.txt
          -C ${_main_classes} . -C ${CMAKE_CURRENT_SOURCE_DIR}/src/main/java . -C ${_stage}/main .
  DEPENDS ${_out}/classes.stamp ${_out}/manifest.txt ${_out}/natives.stamp
  COMMENT "Packing lumapij.jar"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/lumapij-simulation.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij-simulation.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-simulation.jar --manifest ${_out}/manifest.txt
          -C ${_simulation_classes} . -C ${CMAKE_CURRENT_SOURCE_DIR}/src/simulation/java . -C ${_stage}/simulation .
  DEPENDS ${_out}/simulation-classes.stamp ${_out}/manifest.txt ${_out}/natives.stamp
  COMMENT "Packing lumapij-simulation.jar"
  VERBATIM)

# ---- Sources, javadoc, POM: the Maven repository layout ------------------------------------------------
# The javadoc is made with doclint off, so that the jar exists whatever the text says; the test
# javadoc_warnings holds the text to doclint's every check.
set(_version ${PROJECT_VERSION})
set(_maven ${_out}/maven/com/Korvex/Airvane/lumapij/${_version})
add_custom_command(OUTPUT ${_out}/lumapij-sources.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij-sources.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-sources.jar --manifest ${_out}/manifest.txt
          -C ${CMAKE_CURRENT_SOURCE_DIR}/src/main/java .
  DEPENDS ${_main_sources} ${_out}/manifest.txt
  COMMENT "Packing lumapij-sources.jar"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/lumapij-javadoc.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/javadoc ${_out}/lumapij-javadoc.jar
  COMMAND ${LUMAPIJ_JAVADOC} --release 8 -encoding UTF-8 -Xdoclint:none -quiet -notimestamp
          -windowtitle "lumapij ${_version}" -d ${_out}/javadoc ${_main_sources}
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-javadoc.jar --manifest ${_out}/manifest.txt
          -C ${_out}/javadoc .
  DEPENDS ${_main_sources} ${_out}/manifest.txt
  COMMENT "Making lumapij-javadoc.jar"
  VERBATIM)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/pom.xml.in ${_out}/lumapij.pom @ONLY)
add_custom_command(OUTPUT ${_out}/maven.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/maven
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_maven}
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/lumapij.jar ${_maven}/lumapij-${_version}.jar
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/lumapij-sources.jar ${_maven}/lumapij-${_version}-sources.jar
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/lumapij-javadoc.jar ${_maven}/lumapij-${_version}-javadoc.jar
  COMMAND ${CMAKE_COMMAND} -E copy ${_out}/lumapij.pom ${_maven}/lumapij-${_version}.pom
  COMMAND ${CMAKE_COMMAND} -E touch ${_out}/maven.stamp
  DEPENDS ${_out}/lumapij.jar ${_out}/lumapij-sources.jar ${_out}/lumapij-javadoc.jar ${_out}/lumapij.pom
  COMMENT "Laying out the Maven repository folder"
  VERBATIM)

add_custom_target(lumapij_jars
  DEPENDS ${_out}/lumapij.jar ${_out}/lumapij-simulation.jar ${_out}/maven.stamp)
add_dependencies(lumapij_jars lumapij_classes)
# Everything that the release packages hold, and nothing of the tests.
add_custom_target(lumapij_release)
add_dependencies(lumapij_release lumapij_jars lumapij_demo_jar lumapij lumapisim)

# ---- Tests of the release jars ----------------------------------------------------------------------
add_test(NAME javadoc_warnings
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check-javadoc.sh ${LUMAPIJ_JAVADOC} ${_main_sources})
set_tests_properties(javadoc_warnings PROPERTIES TIMEOUT 120)

find_program(LUMAPIJ_MVN mvn)
if(LUMAPIJ_MVN)
  add_test(NAME maven_consumer_test
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/maven-consumer/run.sh ${LUMAPIJ_MVN} ${LUMAPIJ_JAVA}
            ${_out}/maven ${_version})
  set_tests_properties(maven_consumer_test PROPERTIES TIMEOUT 300)
else()
  message(STATUS "maven_consumer_test not run: no mvn (Debian package maven)")
endif()

add_test(NAME jar_loading_test
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/loading-test/run.sh ${LUMAPIJ_JAVA} ${LUMAPIJ_JAVAC} ${_out}
          ${CMAKE_CURRENT_SOURCE_DIR}/maven-consumer/src/main/java/example/Consumer.java)
set_tests_properties(jar_loading_test PROPERTIES TIMEOUT 300)
