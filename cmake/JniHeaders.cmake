# Finds jni.h for the shared library and sets VELLORAN_JNI_INCLUDE_DIRS, or stops with a
# message that says what to install. Looked for, in order:
#   - VELLORAN_JNI_INCLUDE_DIRS when given;
#   - the toolchain's own headers (the Android NDK's sysroot has jni.h);
#   - a JDK: JAVA_HOME (variable or environment), else the one of the javac on the path.
#     Its include/ and include/linux/ describe the JNI of every 64-bit Linux, so a cross
#     build for another Linux may use the build machine's JDK.
function(velloran_find_jni_headers)
    if(VELLORAN_JNI_INCLUDE_DIRS)
        find_path(jni_dir jni.h PATHS ${VELLORAN_JNI_INCLUDE_DIRS} NO_DEFAULT_PATH
                  NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
        if(NOT jni_dir)
            message(FATAL_ERROR "VELLORAN_JNI_INCLUDE_DIRS (${VELLORAN_JNI_INCLUDE_DIRS}) "
                                "holds no jni.h")
        endif()
        return()
    endif()

    find_path(toolchain_jni jni.h NO_CACHE)
    if(toolchain_jni)
        set(VELLORAN_JNI_INCLUDE_DIRS "${toolchain_jni}" CACHE PATH "Where jni.h is" FORCE)
        return()
    endif()

    set(jdk "${JAVA_HOME}")
    if(NOT jdk AND DEFINED ENV{JAVA_HOME})
        set(jdk "$ENV{JAVA_HOME}")
    endif()
    if(NOT jdk)
        find_program(javac javac NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
        if(javac)
            file(REAL_PATH "${javac}" javac)
            cmake_path(GET javac PARENT_PATH bin)
            cmake_path(GET bin PARENT_PATH jdk)
        endif()
    endif()
    if(jdk)
        find_path(jdk_jni jni.h PATHS "${jdk}/include" NO_DEFAULT_PATH NO_CACHE
                  NO_CMAKE_FIND_ROOT_PATH)
        find_path(jdk_jni_md jni_md.h PATHS "${jdk}/include/linux" NO_DEFAULT_PATH NO_CACHE
                  NO_CMAKE_FIND_ROOT_PATH)
        if(jdk_jni AND jdk_jni_md)
            set(VELLORAN_JNI_INCLUDE_DIRS "${jdk_jni};${jdk_jni_md}" CACHE PATH "Where jni.h is"
                FORCE)
            return()
        endif()
    endif()

    message(FATAL_ERROR
        "jni.h was not found, and the app's shared library (libvelloran.so) needs it.\n"
        "  Install a JDK (Debian: apt-get install openjdk-17-jdk-headless) or set JAVA_HOME "
        "to one; a cross build takes jni.h from its toolchain's sysroot (the Android NDK "
        "has it) or from -DVELLORAN_JNI_INCLUDE_DIRS=DIR.\n"
        "  -DVELLORAN_BUILD_LIBRARY=OFF builds the rest without the library.")
endfunction()
