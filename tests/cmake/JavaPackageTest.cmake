# Runs with cmake -P: the package checks and JNI's name mangling against names whose
# mangled form the JVM looks up.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/JavaPackage.cmake")

function(expect_mangled text expected)
    velloran_jni_mangle(mangled "${text}")
    if(NOT mangled STREQUAL expected)
        message(SEND_ERROR "\"${text}\" mangles to \"${mangled}\", not \"${expected}\"")
    endif()
endfunction()

# Letters, digits and the package separators.
expect_mangled("org.velloran.game" "org_velloran_game")
expect_mangled("org/velloran/game" "org_velloran_game")
expect_mangled("com.example2.App9" "com_example2_App9")
# An underscore would read as a separator, so it is escaped.
expect_mangled("com.my_company.game" "com_my_1company_game")
expect_mangled("AppWall_SDK" "AppWall_1SDK")
expect_mangled("_x" "_1x")
# The signature characters.
expect_mangled("a;b[c" "a_2b_3c")
# Every other character: its UTF-16 units in four lowercase hex digits.
expect_mangled("a$b" "a_00024b")
expect_mangled("größe" "gr_000f6_000dfe")
expect_mangled("€" "_020ac")
# Beyond the Basic Multilingual Plane: a surrogate pair (U+1D538, a letter).
string(ASCII 240 157 148 184 double_struck_a)
expect_mangled("x${double_struck_a}" "x_0d835_0dd38")

# Packages the build accepts and refuses (each refusal checked in its own cmake run).
foreach(good "org.velloran.game" "a" "com.my_company.game" "org.velloran_jni.größe" "a$.b")
    velloran_check_java_package("${good}")
endforeach()
if(NOT DEFINED VELLORAN_CMAKE)
    set(VELLORAN_CMAKE "${CMAKE_COMMAND}")
endif()
foreach(bad "" "org..game" ".org" "org." "9org" "org.9game" "org.velloran-game" "org velloran"
            "org/velloran")
    execute_process(
        COMMAND "${VELLORAN_CMAKE}" "-DPACKAGE=${bad}"
                -P "${CMAKE_CURRENT_LIST_DIR}/CheckJavaPackage.cmake"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
    if(status EQUAL 0 OR NOT error MATCHES "is not a Java package name")
        message(SEND_ERROR "the package \"${bad}\" was not refused: ${error}")
    endif()
endforeach()
