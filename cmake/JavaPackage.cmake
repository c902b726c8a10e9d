# The app's Java package: checked, turned into the class path FindClass takes and into the
# package part of the exported native method names, and written into a header for the
# sources whose text depends on it.

# Stops with a message unless `package` is identifiers separated by dots. Characters
# beyond ASCII are taken as letters; Java decides finally when it compiles the classes.
function(velloran_check_java_package package)
    string(REGEX REPLACE "[A-Za-z0-9_$.]" "" others "${package}")
    string(HEX "${others}" others_hex)
    if(package STREQUAL "" OR package MATCHES "(^|[.])([0-9.]|$)" OR others_hex MATCHES "^(..)*[0-7]")
        message(FATAL_ERROR "VELLORAN_JAVA_PACKAGE \"${package}\" is not a Java package name: "
                            "identifiers separated by dots, such as org.velloran.game")
    endif()
endfunction()

# Four lowercase hex digits of a number below 0x10000.
function(_velloran_hex4 out number)
    math(EXPR hex "${number}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex}" 2 -1 hex)
    string(TOLOWER "${hex}" hex)
    string(LENGTH "${hex}" length)
    while(length LESS 4)
        string(PREPEND hex "0")
        math(EXPR length "${length} + 1")
    endwhile()
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# JNI's escape of one character in a native method name: "_0" and its UTF-16 code units.
function(_velloran_jni_escape out code)
    if(code LESS 65536)
        _velloran_hex4(hex ${code})
        set(${out} "_0${hex}" PARENT_SCOPE)
    else()
        math(EXPR high "0xD800 + ((${code} - 0x10000) >> 10)")
        math(EXPR low "0xDC00 + ((${code} - 0x10000) & 0x3FF)")
        _velloran_hex4(high_hex ${high})
        _velloran_hex4(low_hex ${low})
        set(${out} "_0${high_hex}_0${low_hex}" PARENT_SCOPE)
    endif()
endfunction()

# The bytes of `text`, as a list of numbers.
function(_velloran_bytes out text)
    string(HEX "${text}" hex)
    string(REGEX MATCHALL ".." pairs "${hex}")
    set(bytes "")
    foreach(pair IN LISTS pairs)
        math(EXPR byte "0x${pair}")
        list(APPEND bytes ${byte})
    endforeach()
    set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# Mangles a UTF-8 name as JNI does for native method names: ASCII letters and digits stay,
# "." and "/" become "_", "_" becomes "_1", ";" "_2", "[" "_3", and every other character
# "_0" followed by its UTF-16 code units as four lowercase hex digits each.
function(velloran_jni_mangle out text)
    _velloran_bytes(bytes "${text}")
    list(LENGTH bytes length)
    set(mangled "")
    set(position 0)
    while(position LESS length)
        list(GET bytes ${position} byte)
        # The length of the UTF-8 sequence and the bits its first byte carries.
        if(byte LESS 128)
            set(count 1)
            set(code ${byte})
        elseif(byte GREATER_EQUAL 194 AND byte LESS 224)
            set(count 2)
            math(EXPR code "${byte} & 0x1F")
        elseif(byte GREATER_EQUAL 224 AND byte LESS 240)
            set(count 3)
            math(EXPR code "${byte} & 0x0F")
        elseif(byte GREATER_EQUAL 240 AND byte LESS 245)
            set(count 4)
            math(EXPR code "${byte} & 0x07")
        else()
            message(FATAL_ERROR "\"${text}\" is not valid UTF-8")
        endif()
        # The continuation bytes, six bits each.
        math(EXPR end "${position} + ${count}")
        if(end GREATER length)
            message(FATAL_ERROR "\"${text}\" is not valid UTF-8")
        endif()
        math(EXPR position "${position} + 1")
        while(position LESS end)
            list(GET bytes ${position} byte)
            if(byte LESS 128 OR byte GREATER_EQUAL 192)
                message(FATAL_ERROR "\"${text}\" is not valid UTF-8")
            endif()
            math(EXPR code "(${code} << 6) | (${byte} & 0x3F)")
            math(EXPR position "${position} + 1")
        endwhile()

        if((code GREATER_EQUAL 48 AND code LESS_EQUAL 57) OR (code GREATER_EQUAL 65 AND code LESS_EQUAL 90)
           OR (code GREATER_EQUAL 97 AND code LESS_EQUAL 122))
            string(ASCII ${code} character)
            string(APPEND mangled "${character}")
        elseif(code EQUAL 46 OR code EQUAL 47) # . /
            string(APPEND mangled "_")
        elseif(code EQUAL 95) # _
            string(APPEND mangled "_1")
        elseif(code EQUAL 59) # ;
            string(APPEND mangled "_2")
        elseif(code EQUAL 91) # [
            string(APPEND mangled "_3")
        else()
            _velloran_jni_escape(escape ${code})
            string(APPEND mangled "${escape}")
        endif()
    endwhile()
    set(${out} "${mangled}" PARENT_SCOPE)
endfunction()

# A C string literal of UTF-8 text: bytes beyond ASCII as octal escapes, which, unlike
# hex escapes, never run into the character after them.
function(_velloran_c_string out text)
    _velloran_bytes(bytes "${text}")
    set(literal "")
    foreach(byte IN LISTS bytes)
        if(byte LESS 128)
            string(ASCII ${byte} character)
            string(APPEND literal "${character}")
        else()
            math(EXPR a "${byte} >> 6")
            math(EXPR b "(${byte} >> 3) & 7")
            math(EXPR c "${byte} & 7")
            string(APPEND literal "\\${a}${b}${c}")
        endif()
    endforeach()
    set(${out} "\"${literal}\"" PARENT_SCOPE)
endfunction()

# Gives `target` the header "generated/JavaPackage.h" for `package`, which defines
#   VELLORAN_JAVA_PACKAGE_PATH  the package for FindClass, "org/velloran/game";
#   VELLORAN_JNI_PACKAGE        the start of its native method names, Java_org_velloran_game.
function(velloran_use_java_package target package)
    velloran_check_java_package("${package}")
    string(REPLACE "." "/" path "${package}")
    _velloran_c_string(path_literal "${path}")
    velloran_jni_mangle(mangled "${package}")
    set(dir "${CMAKE_BINARY_DIR}/java-package/${target}")
    file(CONFIGURE OUTPUT "${dir}/generated/JavaPackage.h" CONTENT
"// Written by the build for the Java package ${package}; do not edit.
#pragma once

// The package of the app's Java classes, as FindClass takes it.
#define VELLORAN_JAVA_PACKAGE_PATH ${path_literal}
// The package part of the names of the native methods the library exports.
#define VELLORAN_JNI_PACKAGE Java_${mangled}
" @ONLY)
    target_include_directories(${target} PRIVATE "${dir}")
endfunction()
