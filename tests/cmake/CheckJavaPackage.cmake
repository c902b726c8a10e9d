# cmake -DPACKAGE=... -P CheckJavaPackage.cmake: fails when the package is refused.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/JavaPackage.cmake")
velloran_check_java_package("${PACKAGE}")
