#pragma once

// The Java package of the app's host classes in JNI form, "org/velloran/game": the build
// setting VELLORAN_JAVA_PACKAGE, which also names the native methods the library exports.
// The classes the game calls are AdvUtil::kAdvertisementClass, kActivityClass,
// kAppWallClass and RankUtil::kRankClass. All are defined in JavaClasses.cpp, the one game
// source compiled for a package: once for the programs of the build and once for each
// library.
extern const char* const kJavaPackagePath;
