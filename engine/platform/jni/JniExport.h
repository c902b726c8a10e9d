#pragma once

// For the sources that export native methods. They are compiled for one Java package,
// whose header the build writes (velloran_use_java_package in cmake/JavaPackage.cmake).
#include "generated/JavaPackage.h"

#include <jni.h>

// The exported name of the native method `method` of the app's Java class `javaClass`:
// VELLORAN_JNI_NAME(AppActivity, BannerShow) is Java_org_velloran_game_AppActivity_BannerShow
// for the package org.velloran.game, whose mangled form the build supplies. The class and
// the method are written as JNI mangles them (an underscore as _1).
#define VELLORAN_JNI_NAME(javaClass, method)                                                       \
    VELLORAN_JNI_JOIN(VELLORAN_JNI_PACKAGE, javaClass, method)
#define VELLORAN_JNI_JOIN(package, javaClass, method) VELLORAN_JNI_PASTE(package, javaClass, method)
#define VELLORAN_JNI_PASTE(package, javaClass, method) package##_##javaClass##_##method
