/*
 * Adjacent string literals join the package path and each class name at compile time, so these
 * pointers are constant-initialised and ready before any dynamic initialiser runs.
 */
#include "platform/JavaClasses.h"

#include "generated/JavaPackage.h"
#include "platform/AdvUtil.h"
#include "platform/RankUtil.h"

const char* const kJavaPackagePath = VELLORAN_JAVA_PACKAGE_PATH;

const char* const AdvUtil::kAdvertisementClass = VELLORAN_JAVA_PACKAGE_PATH "/AdvertisementFactory";
const char* const AdvUtil::kActivityClass = VELLORAN_JAVA_PACKAGE_PATH "/AppActivity";
const char* const AdvUtil::kAppWallClass = VELLORAN_JAVA_PACKAGE_PATH "/AppWall_SDK";
const char* const RankUtil::kRankClass = VELLORAN_JAVA_PACKAGE_PATH "/RankGoogleServer";
