# cmake -DJAVAC=... -DPACKAGE=... -DOUT=DIR -DSOURCES=A.java;B.java -P BuildJavaHost.cmake
#
# Compiles the Java host classes and the JVM test's driver for the package PACKAGE: the
# sources name the package org.velloran.game, which is replaced before they are compiled
# into DIR/classes. DIR/classes is made anew each time.
foreach(required JAVAC PACKAGE OUT SOURCES)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "BuildJavaHost.cmake needs -D${required}=...")
    endif()
endforeach()

set(source_dir "${OUT}/src")
file(REMOVE_RECURSE "${source_dir}" "${OUT}/classes")
file(MAKE_DIRECTORY "${source_dir}" "${OUT}/classes")
set(rewritten "")
foreach(source IN LISTS SOURCES)
    file(READ "${source}" text)
    string(REPLACE "org.velloran.game" "${PACKAGE}" text "${text}")
    cmake_path(GET source FILENAME name)
    file(WRITE "${source_dir}/${name}" "${text}")
    list(APPEND rewritten "${source_dir}/${name}")
endforeach()

execute_process(
    COMMAND "${JAVAC}" -encoding UTF-8 --release 8 -Xlint:all -Werror -d "${OUT}/classes"
            ${rewritten}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "javac failed for the package ${PACKAGE}")
endif()
