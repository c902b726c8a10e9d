# cmake -DNM=... -DOBJDUMP=... -DLIBRARY=libvelloran.so -DPACKAGE=org.velloran.game
#       -DJAVA_DIR=java -P LibraryExportsTest.cmake
#
# The library exports JNI_OnLoad and, under its JNI name, every native method that the Java
# classes of JAVA_DIR declare, and nothing else; and it needs no library of the desktop
# program, the tests or the benchmarks.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/JavaPackage.cmake")

velloran_jni_mangle(package "${PACKAGE}")
set(expected JNI_OnLoad)
file(GLOB_RECURSE sources "${JAVA_DIR}/*.java")
foreach(source IN LISTS sources)
    cmake_path(GET source STEM class)
    file(STRINGS "${source}" natives REGEX "^[ \t]*[a-z ]* native [^(]+\\(")
    foreach(line IN LISTS natives)
        if(NOT line MATCHES " native [^(]* ([A-Za-z_$][A-Za-z0-9_$]*)\\(")
            message(FATAL_ERROR "cannot read the native method in ${source}: ${line}")
        endif()
        velloran_jni_mangle(mangled_class "${class}")
        velloran_jni_mangle(mangled_method "${CMAKE_MATCH_1}")
        list(APPEND expected "Java_${package}_${mangled_class}_${mangled_method}")
    endforeach()
endforeach()
list(SORT expected)

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
set(exported "")
foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    list(APPEND exported "${name}")
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
    string(REPLACE ";" "\n  " exported_text "${exported}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "${LIBRARY} exports\n  ${exported_text}\nbut should export\n  ${expected_text}")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE headers)
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
foreach(entry IN LISTS needed)
    if(entry MATCHES "SDL|gtest|gmock|benchmark|mpg123|mp3lame")
        message(FATAL_ERROR "${LIBRARY} needs a library it must not: ${entry}")
    endif()
endforeach()
list(LENGTH expected count)
math(EXPR natives "${count} - 1")
message(STATUS "${LIBRARY}: JNI_OnLoad and the ${natives} native methods of the Java classes")
